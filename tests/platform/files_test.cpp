/*
 * Checks the file calls of the device layer: attributes, opening, copying, moving, deleting,
 * searching and folders, and the writes that replace a file as a whole. Tests call the layer with
 * device paths and then look at the result through the temporary device or the host's own file
 * functions, so the layer is not its own witness. Many cases are refusals, where a false result is
 * only half of the check: the files involved must also be unchanged and nothing new left behind.
 * The durable writes go through temporaries beside their targets, which is why whole folder
 * listings are compared.
 */
#include "platform/files.h"
#include "platform/text.h"

#include "tests/support/storage_limit.h"
#include "tests/support/temp_device.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cwctype>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Keeps the order of the search, which the callers compare as well.
std::vector<std::wstring> NamesOf(const std::vector<ce::FoundFile>& found) {
    std::vector<std::wstring> names;
    for (const auto& file : found)
        names.push_back(file.name);
    return names;
}

// The character is held in an int, so that the byte 0xFF is not mistaken for EOF.
std::string ReadAll(std::FILE* file) {
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;)
        text += char(c);
    return text;
}

// Each test starts with a writable file, a read-only file and an empty folder, so refusals for
// either reason can be tried beside a call that works.
class Files : public testing::Test {
protected:
    void SetUp() override {
        device.WriteFile(L"\\Windows\\plain.txt", "plain");
        device.WriteFile(L"\\Windows\\locked.txt", "locked");
        device.SetReadOnly(L"\\Windows\\locked.txt", true);
        device.MakeFolder(L"\\Windows\\Folder");
    }
    TempDevice device;
};

TEST_F(Files, AttributesKeepOnlyReadOnlyAndDirectory) {
    const std::pair<const wchar_t*, ce::DWORD> cases[] = {
        {L"\\Windows\\plain.txt", ce::FILE_ATTRIBUTE_NORMAL},
        {L"\\Windows\\locked.txt", ce::FILE_ATTRIBUTE_READONLY},
        {L"\\Windows\\Folder", ce::FILE_ATTRIBUTE_DIRECTORY},
        {L"\\windows\\PLAIN.TXT", ce::FILE_ATTRIBUTE_NORMAL},
        {L"\\Windows\\missing.txt", ce::INVALID_FILE_ATTRIBUTES},
    };
    for (const auto& [path, attributes] : cases)
        EXPECT_EQ(ce::GetFileAttributes(path), attributes) << fs::path(path);

    using namespace ce;
    // Only the read-only flag is stored; a file without it reads back as NORMAL, so ARCHIVE comes
    // back as NORMAL. The pairs are set on the same file one after another, so the second also
    // shows that setting attributes without READONLY clears the flag left by the first.
    const std::pair<DWORD, DWORD> setAndGet[] = {
        {FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM,
         FILE_ATTRIBUTE_READONLY},
        {FILE_ATTRIBUTE_ARCHIVE, FILE_ATTRIBUTE_NORMAL},
        {FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_READONLY},
        {FILE_ATTRIBUTE_NORMAL, FILE_ATTRIBUTE_NORMAL},
    };
    for (const auto& [set, got] : setAndGet) {
        EXPECT_TRUE(SetFileAttributes(L"\\Windows\\plain.txt", set));
        EXPECT_EQ(GetFileAttributes(L"\\Windows\\plain.txt"), got) << set;
        EXPECT_EQ(device.IsReadOnly(L"\\Windows\\plain.txt"), got == FILE_ATTRIBUTE_READONLY);
    }
    EXPECT_FALSE(SetFileAttributes(L"\\Windows\\missing.txt", FILE_ATTRIBUTE_NORMAL));
}

TEST_F(Files, ReadOnlyFilesAreRefusedEvenToRoot) {
    // The host lets root write whatever the permission bits say, so these refusals cannot be left
    // to the host: the layer has to look at the read-only state itself.
    EXPECT_FALSE(ce::CopyFile(L"\\Windows\\plain.txt", L"\\Windows\\locked.txt", false));
    EXPECT_FALSE(ce::DeleteFile(L"\\Windows\\locked.txt"));
    // The modes cover truncating, appending and updating; "r+" needs refusing too, because it can
    // write although it begins with r.
    for (const char* mode : {"w", "a", "r+", "wb"})
        EXPECT_EQ(ce::OpenFile(L"\\Windows\\locked.txt", mode), nullptr) << mode;
    EXPECT_EQ(device.ReadFile(L"\\Windows\\locked.txt"), "locked");

    // Reading stays allowed, so the refusals above depend on the mode and not on the file alone.
    std::FILE* reading = ce::OpenFile(L"\\Windows\\locked.txt", "rb");
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(ReadAll(reading), "locked");
    std::fclose(reading);
}

TEST_F(Files, CopyFileHonoursFailIfExists) {
    device.WriteFile(L"\\Windows\\target.txt", "old");
    EXPECT_FALSE(ce::CopyFile(L"\\Windows\\plain.txt", L"\\Windows\\target.txt", true));
    EXPECT_EQ(device.ReadFile(L"\\Windows\\target.txt"), "old");
    // A target named in another letter case is the same file: it is replaced, and the listing at
    // the end shows no second TARGET.txt.
    EXPECT_TRUE(ce::CopyFile(L"\\Windows\\plain.txt", L"\\Windows\\TARGET.txt", false));
    EXPECT_EQ(device.ReadFile(L"\\Windows\\target.txt"), "plain");
    EXPECT_TRUE(ce::CopyFile(L"\\Windows\\plain.txt", L"\\Windows\\Folder\\New.txt", true));
    EXPECT_EQ(device.ReadFile(L"\\Windows\\Folder\\New.txt"), "plain");

    // A missing source, a missing target folder, and a folder as source or as target are each
    // refused, even where replacing is allowed.
    EXPECT_FALSE(ce::CopyFile(L"\\Windows\\missing.txt", L"\\Windows\\other.txt", false));
    EXPECT_FALSE(ce::CopyFile(L"\\Windows\\plain.txt", L"\\Missing\\other.txt", false));
    EXPECT_FALSE(ce::CopyFile(L"\\Windows\\Folder", L"\\Windows\\other.txt", false));
    EXPECT_FALSE(ce::CopyFile(L"\\Windows\\plain.txt", L"\\Windows\\Folder", false));
    EXPECT_EQ(NamesOf(ce::FindFiles(L"\\Windows\\*")),
              (std::vector<std::wstring>{L"Folder", L"locked.txt", L"plain.txt", L"target.txt"}));
}

// A reader holding the old target sees it whole: the copy replaces the file instead of
// writing into it.
TEST_F(Files, CopyFileReplacesTheTargetAtOnce) {
    device.WriteFile(L"\\Windows\\target.txt", "old text");
    // The stream is opened before the copy. A replaced file lives on for whoever has it open, so
    // the old text here and the new text under the name prove a replacement; writing in place
    // would show through the open stream.
    std::ifstream held(device.Host(L"\\Windows\\target.txt"));
    ASSERT_TRUE(ce::CopyFile(L"\\Windows\\plain.txt", L"\\Windows\\target.txt", false));
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(held), {}), "old text");
    EXPECT_EQ(device.ReadFile(L"\\Windows\\target.txt"), "plain");
}

TEST_F(Files, CopyKeepsTheSourceReadOnly) {
    // The copy takes over the flag along with the bytes, so the new file is itself read-only from
    // then on.
    ASSERT_TRUE(ce::CopyFile(L"\\Windows\\locked.txt", L"\\Windows\\copy.txt", true));
    EXPECT_EQ(ce::GetFileAttributes(L"\\Windows\\copy.txt"), ce::FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(device.ReadFile(L"\\Windows\\copy.txt"), "locked");
}

TEST_F(Files, DeleteFileRemovesOnlyWritableFiles) {
    EXPECT_TRUE(ce::DeleteFile(L"\\WINDOWS\\Plain.TXT"));
    EXPECT_FALSE(device.Exists(L"\\Windows\\plain.txt"));
    // The file is already gone, so a second delete reports failure instead of counting as done.
    EXPECT_FALSE(ce::DeleteFile(L"\\Windows\\plain.txt"));
    EXPECT_FALSE(ce::DeleteFile(L"\\Windows\\Folder"));
    EXPECT_TRUE(device.Exists(L"\\Windows\\Folder"));
}

// The moved file takes the target's place whole, in any letter case of its name; a refused
// move leaves every file as it was.
TEST_F(Files, MoveFileReplacesOnlyAWritableFile) {
    const struct {
        const wchar_t* from;
        const wchar_t* to;
        const wchar_t* landed; // where the moved bytes are then, as spelt on the host
    } cases[] = {
        {L"\\Windows\\plain.txt", L"\\Windows\\new.txt", L"\\Windows\\new.txt"},
        {L"\\Windows\\plain.txt", L"\\WINDOWS\\OLD.TXT", L"\\Windows\\old.txt"},
        {L"\\Windows\\plain.txt", L"\\Windows\\locked.txt", nullptr},
        {L"\\Windows\\plain.txt", L"\\Windows\\Folder", nullptr},
        {L"\\Windows\\plain.txt", L"\\Missing\\new.txt", nullptr},
        {L"\\Windows\\plain.txt", L"\\..\\new.txt", nullptr},
        {L"\\Windows\\Folder", L"\\Windows\\new.txt", nullptr},
        {L"\\Windows\\missing.txt", L"\\Windows\\new.txt", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fs::path(c.from).string() + " -> " + fs::path(c.to).string());
        // A move that works takes plain.txt away and may replace old.txt, so both are written
        // afresh for each case.
        device.WriteFile(L"\\Windows\\plain.txt", "plain");
        device.WriteFile(L"\\Windows\\old.txt", "old");
        // A null landed marks a move that must be refused, after which both the source and every
        // possible target are compared with their starting state.
        EXPECT_EQ(ce::MoveFile(c.from, c.to), c.landed != nullptr);
        if (c.landed) {
            EXPECT_EQ(device.ReadFile(c.landed), "plain");
            EXPECT_FALSE(device.Exists(L"\\Windows\\plain.txt"));
        } else {
            EXPECT_EQ(device.ReadFile(L"\\Windows\\plain.txt"), "plain");
            EXPECT_EQ(device.ReadFile(L"\\Windows\\old.txt"), "old");
            EXPECT_EQ(device.ReadFile(L"\\Windows\\locked.txt"), "locked");
            EXPECT_TRUE(fs::is_directory(device.Host(L"\\Windows\\Folder")));
            EXPECT_FALSE(device.Exists(L"\\Windows\\new.txt"));
        }
        // The first case leaves new.txt behind, and the refused cases check that it is absent.
        // Removing a file that is not there does no harm here.
        fs::remove(device.Host(L"\\Windows\\new.txt"));
    }
    // This is where the move to \..\new.txt would have landed had it left the device.
    EXPECT_FALSE(fs::exists(device.root().parent_path() / "new.txt"));
}

// Reads the host folder directly, so temporaries and the exact spelling of names show up. The
// iterator promises no order, hence the sort, which is by character code: dots first, then
// capitals, then small letters.
std::vector<std::string> HostNamesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// On a full storage card a write stops part-way; the file it was to replace must stay as it
// was, with no temporary beside it, and the caller must hear of it.
TEST(DurableWrites, FullStorageLeavesTheOldFile) {
    // The two contents differ in length and in letter, so a file cut short or partly overwritten
    // could equal neither.
    const std::string oldBytes(3000, 'o');
    const std::string newBytes(70000, 'n');
    const struct {
        const char* operation;
        std::function<bool()> write;
    } operations[] = {
        {"WriteFileDurably", [&] { return ce::WriteFileDurably(L"\\d\\file.txt", newBytes); }},
        {"CopyFile", [] { return ce::CopyFile(L"\\d\\source.bin", L"\\d\\file.txt", false); }},
        {"StagedFiles",
         [&] {
             // With room for 4096 bytes the first file is staged and the second fails, so a
             // temporary that was already complete has to go as well. At 0 or 1 even "small" does
             // not fit. The batch ends with the lambda, and since && stops at the first failure,
             // Commit is not reached in any of these.
             ce::StagedFiles batch;
             return batch.Stage(L"\\d\\other.txt", "small") &&
                    batch.Stage(L"\\d\\file.txt", newBytes) && batch.Commit();
         }},
    };
    for (const auto& [operation, write] : operations) {
        // The limits stop the write before its first byte, after one byte, part-way, and one byte
        // short of the end, at 69999 of 70000.
        for (off_t limit : {off_t(0), off_t(1), off_t(4096), off_t(newBytes.size() - 1)}) {
            SCOPED_TRACE(std::string(operation) + " limit " + std::to_string(limit));
            TempDevice device;
            device.WriteFile(L"\\d\\file.txt", oldBytes);
            device.WriteFile(L"\\d\\source.bin", newBytes);
            EXPECT_EQ(RunWithFileSizeLimit(limit, write), 0) << "reported as failed";
            EXPECT_EQ(device.ReadFile(L"\\d\\file.txt"), oldBytes);
            // The batch's other.txt must be missing too: a batch that fails as a whole leaves none
            // of its files.
            EXPECT_EQ(HostNamesIn(device.Host(L"\\d")),
                      (std::vector<std::string>{"file.txt", "source.bin"}));
        }
        SCOPED_TRACE(std::string(operation) + " with room");
        TempDevice device;
        device.WriteFile(L"\\d\\file.txt", oldBytes);
        device.WriteFile(L"\\d\\source.bin", newBytes);
        // A limit of exactly 70000 bytes is enough, which shows that the failures above came from
        // the limit and not from the operation.
        EXPECT_EQ(RunWithFileSizeLimit(off_t(newBytes.size()), write), 1);
        EXPECT_EQ(device.ReadFile(L"\\d\\file.txt"), newBytes);
    }
}

TEST(DurableWrites, ReplaceKeepsPermissionsAndRefusesWhatCopyRefuses) {
    TempDevice device;
    device.WriteFile(L"\\d\\private.txt", "old");
    fs::permissions(device.Host(L"\\d\\private.txt"),
                    fs::perms::owner_read | fs::perms::owner_write);
    ASSERT_TRUE(ce::WriteFileDurably(L"\\D\\PRIVATE.TXT", "new"));
    EXPECT_EQ(device.ReadFile(L"\\d\\private.txt"), "new");
    // Replacing puts a new file in the old one's place, so the owner-only permissions survive only
    // if they are carried over.
    EXPECT_EQ(fs::status(device.Host(L"\\d\\private.txt")).permissions(),
              fs::perms::owner_read | fs::perms::owner_write);

    device.WriteFile(L"\\d\\locked.txt", "locked");
    device.SetReadOnly(L"\\d\\locked.txt", true);
    device.MakeFolder(L"\\d\\Folder");
    for (const wchar_t* refused :
         {L"\\d\\locked.txt", L"\\d\\Folder", L"\\Missing\\new.txt", L"\\..\\outside.txt"}) {
        EXPECT_FALSE(ce::WriteFileDurably(refused, "x")) << fs::path(refused);
        ce::StagedFiles batch;
        // Stage without contents returns a descriptor, or -1 when the target is refused; the
        // caller learns of it before writing a byte.
        EXPECT_EQ(batch.Stage(refused), -1) << fs::path(refused);
    }
    EXPECT_EQ(device.ReadFile(L"\\d\\locked.txt"), "locked");
    EXPECT_EQ(HostNamesIn(device.Host(L"\\d")),
              (std::vector<std::string>{"Folder", "locked.txt", "private.txt"}));
    EXPECT_FALSE(fs::exists(device.root().parent_path() / "outside.txt"));
}

// Nothing of a batch reaches its targets before Commit, and a batch given up leaves no file.
TEST(DurableWrites, StagedFilesChangeTheDeviceOnlyInCommit) {
    TempDevice device;
    device.WriteFile(L"\\Windows\\a.png", "old a");
    device.WriteFile(L"\\Windows\\Sub\\b.png", "old b");
    {
        // This batch goes out of scope without Commit, so its destructor has to remove what was
        // staged, in both folders.
        ce::StagedFiles batch;
        ASSERT_TRUE(batch.Stage(L"\\Windows\\A.PNG", "new a"));
        ASSERT_TRUE(batch.Stage(L"\\Windows\\Sub\\b.png", "new b"));
        ASSERT_TRUE(batch.Stage(L"\\Windows\\c.png", "new c"));
        EXPECT_EQ(device.ReadFile(L"\\Windows\\a.png"), "old a");
        EXPECT_FALSE(device.Exists(L"\\Windows\\c.png"));
    }
    // a.png keeps its spelling and c.png never appears, and neither folder holds a leftover
    // temporary.
    EXPECT_EQ(HostNamesIn(device.Host(L"\\Windows")), (std::vector<std::string>{"Sub", "a.png"}));
    EXPECT_EQ(HostNamesIn(device.Host(L"\\Windows\\Sub")), (std::vector<std::string>{"b.png"}));

    ce::StagedFiles batch;
    ASSERT_TRUE(batch.Stage(L"\\Windows\\A.PNG", "new a"));
    // Here the caller writes the contents itself: the descriptor is filled and closed before
    // Commit, and the file then takes its place together with those staged from a string.
    const int fd = batch.Stage(L"\\Windows\\Sub\\b.png");
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, "new b", 5), 5);
    close(fd);
    ASSERT_TRUE(batch.Stage(L"\\Windows\\c.png", "new c"));
    ASSERT_TRUE(batch.Commit());
    EXPECT_EQ(device.ReadFile(L"\\Windows\\a.png"), "new a");
    EXPECT_EQ(device.ReadFile(L"\\Windows\\Sub\\b.png"), "new b");
    EXPECT_EQ(device.ReadFile(L"\\Windows\\c.png"), "new c");
    // The target was staged as A.PNG, but the file that was there lends its name, so the folder
    // shows a.png once.
    EXPECT_EQ(HostNamesIn(device.Host(L"\\Windows")),
              (std::vector<std::string>{"Sub", "a.png", "c.png"}));
}

// The files a large batch replaces are removed on several threads once it is in place; each
// name still resolves in any letter case afterwards.
TEST(DurableWrites, ALargeBatchReplacesEveryFileAndLeavesNoOtherName) {
    TempDevice device;
    std::vector<std::string> names;
    for (int i = 0; i < 300; ++i) {
        names.push_back("image" + std::to_string(1000 + i) + ".png");
        device.WriteFile(L"\\Windows\\" + ce::FromUtf8Text(names.back()), "old");
    }
    // The only name without an old file, so the batch of 301 both replaces and creates.
    names.push_back("new.png");
    std::sort(names.begin(), names.end());
    ce::StagedFiles batch;
    for (const std::string& name : names)
        ASSERT_TRUE(batch.Stage(L"\\WINDOWS\\" + ce::FromUtf8Text(name), "new " + name));
    ASSERT_TRUE(batch.Commit());
    // The folder must hold exactly these names: an old file kept under some other name, or a
    // temporary, would make the lists differ.
    EXPECT_EQ(HostNamesIn(device.Host(L"\\Windows")), names);
    for (const std::string& name : names) {
        EXPECT_EQ(device.ReadFile(L"\\Windows\\" + ce::FromUtf8Text(name)), "new " + name);
        // The upper-case form, such as IMAGE1000.PNG, matches no name on disk exactly, so each of
        // these lookups has to ignore letter case.
        std::wstring upper = ce::FromUtf8Text(name);
        std::transform(upper.begin(), upper.end(), upper.begin(), ::towupper);
        EXPECT_EQ(ce::GetFileAttributes(L"\\windows\\" + upper), ce::FILE_ATTRIBUTE_NORMAL) << name;
    }
}

// Only temporaries whose process has ended are left over; a running one's are its work.
TEST(DurableWrites, LeftTemporariesOfEndedProcessesAreRemoved) {
    TempDevice device;
    // The child ends at once, which yields the number of a process that really existed. It leaves
    // through _exit, so it runs none of the exit handlers it inherited from the test program.
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    ASSERT_GT(ended, 0);
    // Until it is waited for, an ended child keeps its process number and can still look alive;
    // after this the number belongs to no process.
    waitpid(ended, nullptr, 0);
    // A temporary's name carries the number of the process that made it, and that is what tells
    // the two apart. The name .ce-tmp-notes.txt shares the prefix but has no process number, so it
    // must be kept.
    const std::string endedTemporary = ".ce-tmp-" + std::to_string(ended) + "-0123456789abcdef";
    const std::string ownTemporary = ".ce-tmp-" + std::to_string(getpid()) + "-0123456789abcdef";
    for (const std::string& name :
         {endedTemporary, ownTemporary, std::string("keep.png"), std::string(".ce-tmp-notes.txt")})
        device.WriteFile(L"\\Windows\\" + ce::FromUtf8Text(name), "x");
    ce::RemoveLeftTemporaryFiles(L"\\WINDOWS");
    EXPECT_EQ(HostNamesIn(device.Host(L"\\Windows")),
              (std::vector<std::string>{ownTemporary, ".ce-tmp-notes.txt", "keep.png"}));

    // A kill between a replace's naming of its file and the rename leaves a whole temporary;
    // the next replace in that folder takes it away.
    device.WriteFile(L"\\Windows\\" + ce::FromUtf8Text(endedTemporary), "x");
    ASSERT_TRUE(ce::WriteFileDurably(L"\\Windows\\keep.png", "y"));
    EXPECT_EQ(HostNamesIn(device.Host(L"\\Windows")),
              (std::vector<std::string>{ownTemporary, ".ce-tmp-notes.txt", "keep.png"}));
}

// A commit record is a file of the device that any program may write: one whose entries
// name a file outside the device, or a temporary that is no temporary beside its target, is
// not followed at all, and every file it names stays as it was.
TEST(DurableWrites, ARecordThatLeavesItsPlaceIsNotFollowed) {
    TempDevice device;
    // Lies beside the device's root, so the record can name it although no device path leads
    // there.
    const std::string outside = device.root().string() + "-outside.txt";
    const std::string windows = device.Host(L"\\Windows").string();
    const std::string image = windows + "/hh_a.png";
    const std::string temporary = windows + "/.ce-tmp-1-0123456789abcdef";
    const std::string registry = device.Host(L"\\registry.reg").string();
    const struct {
        const char* what;
        char kind;
        std::string temporary, target;
    } cases[] = {
        {"a removal outside", 'r', windows + "/.ce-tmp-2-0123456789abcdef", outside},
        {"a temporary outside", 'f', outside, image},
        {"a target outside", 'f', temporary, outside},
        {"a file as its temporary", 'f', registry, image},
        {"a temporary in another folder", 'f', temporary, device.root().string() + "/hh_a.png"},
    };
    // The files are written again for each case, so a case that changed one could not spoil the
    // next.
    for (const auto& c : cases) {
        std::ofstream(outside) << "outside";
        device.WriteFile(L"\\registry.reg", "registry");
        device.WriteFile(L"\\Windows\\hh_a.png", "image");
        device.WriteFile(L"\\Windows\\.ce-tmp-1-0123456789abcdef", "new image");
        // An entry is four fields, each ended by a zero byte: kind, inode in decimal, temporary
        // and target. The inode is read from the file as it is now, so a bad entry is wrong only
        // in its paths and is not turned down for an outdated number.
        const auto entry = [](char kind, const std::string& from, const std::string& to,
                              const std::string& inodeOf) {
            struct stat status {};
            const std::string inode =
                ::lstat(inodeOf.c_str(), &status) == 0 ? std::to_string(status.st_ino) : "0";
            return std::string(1, kind) + '\0' + inode + '\0' + from + '\0' + to + '\0';
        };
        // A good entry first: a record is followed whole or not at all.
        device.WriteFile(L"\\commit.record", entry('f', temporary, image, temporary) +
                                                 entry(c.kind, c.temporary, c.target,
                                                       c.kind == 'r' ? c.target : c.temporary));
        ce::FinishInterruptedCommit(L"\\commit.record");
        EXPECT_EQ(device.ReadFile(L"\\Windows\\hh_a.png"), "image") << c.what;
        // The first entry is valid by itself; its temporary still being here, beside an unchanged
        // image, shows that the bad entry after it stopped the whole record.
        EXPECT_EQ(device.ReadFile(L"\\Windows\\.ce-tmp-1-0123456789abcdef"), "new image") << c.what;
        EXPECT_EQ(device.ReadFile(L"\\registry.reg"), "registry") << c.what;
        EXPECT_TRUE(fs::exists(outside)) << c.what;
        // The target of the last case, in the root folder while its temporary is in \Windows.
        EXPECT_FALSE(device.Exists(L"\\hh_a.png")) << c.what;
    }
    // The device's own cleanup covers its root only, so this file has to be removed here.
    fs::remove(outside);
}

TEST(FindFiles, ListsMatchesInNameOrder) {
    TempDevice device;
    for (const wchar_t* name : {L"b.txt", L"A.txt", L"c.dat", L"hh_x.png", L"ab.txt", L"noext"})
        device.WriteFile(std::wstring(L"\\d\\") + name, "12345");
    device.MakeFolder(L"\\d\\Sub");
    using Names = std::vector<std::wstring>;
    // Names are matched and ordered without regard to letter case, so Sub comes last and not
    // before ab.txt. "*.*" also takes names without a dot, "?" stands for exactly one character,
    // so "?.txt" leaves out ab.txt, and "*.dat?" wants one more character than c.dat has. A
    // missing folder or one outside the device gives an empty list.
    const std::pair<const wchar_t*, Names> cases[] = {
        {L"\\d\\*", {L"A.txt", L"ab.txt", L"b.txt", L"c.dat", L"hh_x.png", L"noext", L"Sub"}},
        {L"\\d\\*.*", {L"A.txt", L"ab.txt", L"b.txt", L"c.dat", L"hh_x.png", L"noext", L"Sub"}},
        {L"\\D\\*.TXT", {L"A.txt", L"ab.txt", L"b.txt"}},
        {L"\\d\\?.txt", {L"A.txt", L"b.txt"}},
        {L"\\d\\HH_*", {L"hh_x.png"}},
        {L"\\d\\*x*", {L"A.txt", L"ab.txt", L"b.txt", L"hh_x.png", L"noext"}},
        {L"\\d\\B.TXT", {L"b.txt"}},
        {L"\\d\\*.dat?", {}},
        {L"\\d\\missing", {}},
        {L"\\missing\\*", {}},
        {L"\\..\\*", {}},
    };
    for (const auto& [pattern, names] : cases)
        EXPECT_EQ(NamesOf(ce::FindFiles(pattern)), names) << fs::path(pattern);

    // The matches are ab.txt, b.txt and Sub, in that order, so entry 0 is a file of the five bytes
    // "12345" and entry 2 is the folder.
    auto found = ce::FindFiles(L"\\d\\*b*");
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].attributes, ce::FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(found[0].size, 5u);
    EXPECT_EQ(found[2].name, L"Sub");
    EXPECT_EQ(found[2].attributes, ce::FILE_ATTRIBUTE_DIRECTORY);
}

TEST(Folders, CreateOneLevelAndRemoveOnlyEmpty) {
    TempDevice device;
    device.WriteFile(L"\\Full\\file", "x");
    EXPECT_TRUE(ce::CreateDirectory(L"\\Themes"));
    EXPECT_TRUE(device.Exists(L"\\Themes"));
    // The folder exists already, though in another letter case, so creating it fails and no second
    // one appears.
    EXPECT_FALSE(ce::CreateDirectory(L"\\THEMES"));
    // A missing parent is not created on the way; the call fails and \Missing stays absent.
    EXPECT_FALSE(ce::CreateDirectory(L"\\Missing\\Themes"));
    EXPECT_FALSE(device.Exists(L"\\Missing"));

    // A folder with something in it, a file and a missing name are each refused; the empty folder
    // goes, in any letter case.
    EXPECT_FALSE(ce::RemoveDirectory(L"\\Full"));
    EXPECT_FALSE(ce::RemoveDirectory(L"\\Full\\file"));
    EXPECT_FALSE(ce::RemoveDirectory(L"\\Missing"));
    EXPECT_TRUE(ce::RemoveDirectory(L"\\themes"));
    EXPECT_FALSE(device.Exists(L"\\Themes"));
}

} // namespace
