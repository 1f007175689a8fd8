#pragma once
// File and folder services of the device, on device paths. Every operation on a path
// that does not resolve inside the device root fails as on a missing file.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <unordered_set>
#include <vector>

namespace ce {

using DWORD = std::uint32_t;

constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x01;
constexpr DWORD FILE_ATTRIBUTE_HIDDEN = 0x02;
constexpr DWORD FILE_ATTRIBUTE_SYSTEM = 0x04;
constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x10;
constexpr DWORD FILE_ATTRIBUTE_ARCHIVE = 0x20;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
// A symbolic link: reported beside the attributes of what it points to.
constexpr DWORD FILE_ATTRIBUTE_REPARSE_POINT = 0x400;
constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFF;

struct FoundFile {
    std::wstring name; // the entry's own name, without its folder
    DWORD attributes = 0;
    std::uint64_t size = 0;
};

// Entries matching the last component of pattern ("*" and "?", ignoring case) in the folder
// the rest names, in name order; "." and ".." are never listed. A pattern without
// wildcards finds the one entry it names. As on the device, a final ".*" also matches a name
// without an extension, so "*.*" lists everything.
std::vector<FoundFile> FindFiles(const std::wstring& pattern);

// The names of the symbolic links directly in folder, letter case folded, wherever they lead;
// empty when the folder is missing or outside the device. One listing, and no look at each
// file, for a caller that must not write through a link.
std::unordered_set<std::wstring> FoldedLinkNamesIn(const std::wstring& folder);

// Replaces the file's content with bytes durably: a temporary file in the same folder, flushed
// to storage, renamed over the target, the folder flushed. Fails onto a read-only file or a
// folder, outside the device, and when storage runs out; a failure leaves the old file exactly
// as it was and no temporary file behind. A replaced file keeps its permissions.
bool WriteFileDurably(const std::wstring& path, std::string_view bytes);

// Durable as WriteFileDurably, so the target is never half written and a failed copy leaves
// it as it was. Fails when failIfExists and the target exists, or when the target is
// read-only. The copy keeps the source's attributes: a read-only source gives a read-only copy.
bool CopyFile(const std::wstring& from, const std::wstring& to, bool failIfExists);
// Copies from over to as CopyFile does, but a file at to keeps its own mode and is replaced
// even when read-only: the engine's copy over a file whose attributes it sets to normal and
// back, without the moment in which a kill would leave it writable. A new file takes the
// umask's mode.
bool CopyFileOver(const std::wstring& from, const std::wstring& to);
// Puts a file in place of the target at once, replacing it, and flushes the folders so the
// move survives a power loss; fails onto a read-only target.
bool MoveFile(const std::wstring& from, const std::wstring& to);

// The durable batch for work that spans many files (applying a theme): every new file is
// written to a temporary beside its target first, and the device changes only in Commit,
// once all of them are written. A batch that is discarded, or destroyed before its Commit,
// removes its temporaries and changes nothing. A staged file keeps the mode of the file it
// replaces.
//
// A batch given a record path lands as one commit across a kill: before the first rename a
// record of what goes where is written there durably, and FinishInterruptedCommit at the
// next start finishes what the renames left undone. Without a record, a kill among the
// renames leaves the files renamed so far in place.
class StagedFiles {
public:
    explicit StagedFiles(std::wstring recordPath = {}) : m_recordPath(std::move(recordPath)) {}
    ~StagedFiles() { Discard(); }
    StagedFiles(const StagedFiles&) = delete;
    StagedFiles& operator=(const StagedFiles&) = delete;

    // A read-only target is refused, as WriteFileDurably refuses it, unless the caller means
    // to replace it as the engine does an installed or settings file it sets to normal and
    // back: then it is replaced at the rename, which needs no write permission on it, and
    // stays read-only, its mode never changed even for a moment.
    enum class ReadOnlyTarget { Refused, Replaced };
    // A descriptor open for writing on a new temporary file that will replace target, or -1
    // where WriteFileDurably would fail. The caller writes and closes it; a caller that cannot
    // write it whole discards the batch. Safe to call from several threads at once.
    int Stage(const std::wstring& target, ReadOnlyTarget readOnly = ReadOnlyTarget::Refused);
    // Stage with the bytes written and the descriptor closed.
    bool Stage(const std::wstring& target, std::string_view bytes,
               ReadOnlyTarget readOnly = ReadOnlyTarget::Refused);
    // Stage for the layer's own parts, on a host path they have already resolved inside the
    // device and checked as Stage checks it: no folder, and a file replaced is writable or
    // knowingly replaced. The temporary takes mode when given, else the umask's.
    int StageResolved(const std::string& target, std::optional<mode_t> mode);
    // The target is removed by the commit, when it exists then; false when it does not resolve.
    bool StageRemoval(const std::wstring& target);
    // The device path of the temporary staged for target, so that a caller can read what it
    // staged; empty when target is not staged.
    std::wstring StagedPathOf(const std::wstring& target);
    // One flush of all temporaries (syncfs of their file systems), the record when the batch
    // has one, then the renames in the order staged, then one flush of each folder, and only
    // then the removal of the record and of the files replaced. False when a step fails:
    // before the renames the device is unchanged; a failed rename leaves the files renamed
    // before it in place.
    bool Commit();
    void Discard();

private:
    // Host paths as plain text: a parsed path costs several times as much, for each of
    // thousands of files. A removal's temporary is the name its target moves to.
    struct Staged {
        std::string temporary, target;
        bool removal = false;
        ino_t inode = 0; // the temporary's, for the record; a removal's is taken then
    };
    bool WriteRecord() const;
    std::wstring m_recordPath;
    std::mutex m_mutex;
    std::vector<Staged> m_staged;
};

// Finishes the commit whose record a killed batch left at recordPath, then removes the record:
// each file it names goes to its target, unless it is there already, and each removal is done.
// A record that cannot be finished whole stays for the start after.
void FinishInterruptedCommit(const std::wstring& recordPath);

// Removes the temporaries that a durable replace or a batch of a process no longer running
// left in folder (a kill in the middle of a write); for a program's start.
void RemoveLeftTemporaryFiles(const std::wstring& folder);

// Fails on a read-only file and on a folder; a symbolic link is removed itself.
bool DeleteFile(const std::wstring& path);
// INVALID_FILE_ATTRIBUTES for a missing path; FILE_ATTRIBUTE_NORMAL for a plain writable file.
DWORD GetFileAttributes(const std::wstring& path);
// Only the read-only bit is kept; the others are accepted and dropped.
bool SetFileAttributes(const std::wstring& path, DWORD attributes);
// One level only: fails when the parent is missing or the path exists.
bool CreateDirectory(const std::wstring& path);
// Fails unless the folder is empty.
bool RemoveDirectory(const std::wstring& path);

// Every byte of a device file, which must be a regular file; nothing when it does not
// resolve, is no regular file, or cannot be read to its end.
std::optional<std::string> ReadDeviceFile(const std::wstring& path);

// Opens a device file with fopen's mode; null when it does not resolve or cannot be opened.
// Opening a read-only file for writing fails.
std::FILE* OpenFile(const std::wstring& path, const char* mode);

// The device path of the running program file: its own path when it lies inside the device
// root, else "\Program Files\<program name>\<program name>".
std::wstring GetModuleFileName();
// The device's Windows folder, "\Windows".
std::wstring GetWindowsFolder();

} // namespace ce
