// The order in which files reach storage and their places, seen from inside the process: the
// functions below stand in for the C library's (the program exports them, so the library's
// own callers reach them too), record each call and pass it on. A test may also have the
// process killed at a chosen call, which shows what the next start makes of that moment.
#include "engine/apply_theme.h"
#include "engine/recovery.h"
#include "engine/settings_edit.h"
#include "engine/theme_files.h"
#include "platform/files.h"
#include "tests/engine/theme_fixture.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

enum class Call { Rename, Syncfs, Fsync };

struct Event {
    Call call;
    dev_t dev = 0;
    ino_t ino = 0;       // of the file renamed or flushed
    std::string to;      // where a rename puts it
    bool failed = false; // a rename tried and refused, such as an exchange with no file
};

// When to kill the process: at any call that makes a read-only file writable, the moment in
// which a kill would leave it so, and besides at the n-th rename (counted from 1, the rename
// not made) or at the first flush, which comes before the first rename of a batch.
struct KillPoint {
    bool armed = false;
    int atRename = 0;
    bool atFirstFlush = false;
};

std::mutex g_mutex;
std::vector<Event> g_events;
KillPoint g_kill;
int g_renames = 0;

template <class Function> Function* Real(const char* name) {
    return reinterpret_cast<Function*>(::dlsym(RTLD_NEXT, name));
}

void Die() {
    ::kill(::getpid(), SIGKILL);
}

// Each call is recorded before it is made, and a kill comes before it too.
std::size_t Record(Call call, const struct stat& status, const char* to = "") {
    std::lock_guard lock(g_mutex);
    if (call == Call::Rename && ++g_renames == g_kill.atRename)
        Die();
    if (call != Call::Rename && g_kill.atFirstFlush)
        Die();
    g_events.push_back({call, status.st_dev, status.st_ino, to});
    return g_events.size() - 1;
}

int Renamed(const char* from, const char* to, const std::function<int()>& rename) {
    struct stat status {};
    ::lstat(from, &status);
    const std::size_t event = Record(Call::Rename, status, to);
    const int result = rename();
    std::lock_guard lock(g_mutex);
    g_events[event].failed = result != 0;
    return result;
}

void RecordFlush(Call call, int fd) {
    struct stat status {};
    ::fstat(fd, &status);
    Record(call, status);
}

// Whether a mode change about to be made would make a read-only file writable; the kill
// then comes once it is made.
bool MakesWritable(const char* path, mode_t mode) {
    struct stat status {};
    const bool isTemporary = std::string(path).find("/.ce-tmp-") != std::string::npos;
    return g_kill.armed && !isTemporary && (mode & S_IWUSR) && ::stat(path, &status) == 0 &&
           !(status.st_mode & S_IWUSR);
}

} // namespace

extern "C" {
int rename(const char* from, const char* to) {
    return Renamed(from, to,
                   [&] { return Real<int(const char*, const char*)>("rename")(from, to); });
}
int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned flags) {
    return Renamed(from, to, [&] {
        return Real<int(int, const char*, int, const char*, unsigned)>("renameat2")(
            fromFolder, from, toFolder, to, flags);
    });
}
int syncfs(int fd) {
    RecordFlush(Call::Syncfs, fd);
    return Real<int(int)>("syncfs")(fd);
}
int fsync(int fd) {
    RecordFlush(Call::Fsync, fd);
    return Real<int(int)>("fsync")(fd);
}
int chmod(const char* path, mode_t mode) {
    const bool kill = MakesWritable(path, mode);
    const int result = Real<int(const char*, mode_t)>("chmod")(path, mode);
    if (kill)
        Die();
    return result;
}
int fchmodat(int folder, const char* path, mode_t mode, int flags) {
    const bool kill = MakesWritable(path, mode);
    const int result =
        Real<int(int, const char*, mode_t, int)>("fchmodat")(folder, path, mode, flags);
    if (kill)
        Die();
    return result;
}
}

namespace {

constexpr int kImages = 6;
const std::wstring kRecord = INSTALL_FOLDER + L"\\ApplyTheme.commit";

std::wstring ImagePath(int i) {
    return L"\\Windows\\hh_" + std::to_wstring(i) + L".png";
}

std::vector<std::string> ImageNames() {
    std::vector<std::string> names;
    for (int i = 0; i < kImages; ++i)
        names.push_back("hh_" + std::to_string(i) + ".png");
    return names;
}

// Runs work in a child of its own, as a program run would, and gives its wait status.
int InChild(const std::function<void()>& work) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        work();
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

class CommitOrder : public ThemeTest {
protected:
    // The installed look, part of it read-only, the live settings read-only, and a theme that
    // replaces it all.
    void PrepareDevice(const TempDevice& on) const {
        on.MakeFolder(L"\\Windows");
        on.MakeFolder(INSTALL_FOLDER);
        std::vector<ZipEntry> theme;
        for (int i = 0; i < kImages; ++i) {
            on.WriteFile(ImagePath(i), "old " + std::to_string(i));
            theme.push_back({ImageNames()[std::size_t(i)], "new " + std::to_string(i)});
        }
        on.SetReadOnly(ImagePath(0), true);
        on.WriteFile(LIVE, SettingsWithLayout("1,1", "old", ImageNames()));
        on.SetReadOnly(LIVE, true);
        on.WriteFile(BACKUP, SettingsWithLayout("1,1", "old", ImageNames()));
        theme.push_back({"HTCHomeSettings.xml", SettingsWithLayout("2,2", "new", ImageNames())});
        fs::create_directories(on.Host(THEMES));
        WriteZip(on.Host(THEMES + L"\\Sea.v2dct"), theme);
    }

    static void Apply() { ApplyTheme(THEMES + L"\\Sea.v2dct", L"Sea"); }

    // The calls of work made in this process, from its start to its end.
    static std::vector<Event> EventsOf(const std::function<void()>& work) {
        g_events.clear();
        g_renames = 0;
        work();
        return g_events;
    }
};

// Whether the file renamed by event was flushed before index `before`: by an fsync of itself,
// or a syncfs of its file system.
bool FlushedBefore(const std::vector<Event>& events, const Event& renamed, std::size_t before) {
    for (std::size_t i = 0; i < before; ++i)
        if (events[i].dev == renamed.dev &&
            (events[i].call == Call::Syncfs ||
             (events[i].call == Call::Fsync && events[i].ino == renamed.ino)))
            return true;
    return false;
}

TEST_F(CommitOrder, EveryFileOfABatchIsOnStorageBeforeTheFirstRename) {
    const struct {
        const char* name;
        std::function<void()> work;
        std::vector<std::string> targets; // the ends of the names the batch renames onto
    } cases[] = {
        {"apply",
         Apply,
         {"/Windows/hh_", "/Windows/HTCHomeSettings.xml", "ActiveTheme.xml", "ApplyTheme.commit"}},
        {"backup", [] { BackupTheme(true); }, {"DefaultThemeBACKUP.v2dct"}},
        {"durable replace",
         [] { ce::WriteFileDurably(L"\\Windows\\hh_1.png", "replaced"); },
         {"/Windows/hh_1.png"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string>& targets = c.targets;
        TempDevice on;
        PrepareDevice(on);
        on.SetReadOnly(ImagePath(0), false); // the backup reads every file
        std::vector<Event> events = EventsOf(c.work);
        const auto isTarget = [&](const Event& event) {
            if (event.call != Call::Rename || event.failed)
                return false;
            for (const std::string& target : targets)
                if (event.to.find(target) != std::string::npos)
                    return true;
            return false;
        };
        std::size_t first = 0;
        while (first < events.size() && !isTarget(events[first]))
            ++first;
        ASSERT_LT(first, events.size()) << "nothing renamed";
        int renamed = 0;
        for (const Event& event : events)
            if (isTarget(event)) {
                ++renamed;
                EXPECT_TRUE(FlushedBefore(events, event, first)) << event.to;
            }
        EXPECT_GE(renamed, 1);
        if (std::string(c.name) == "apply") {
            // One flush covers the whole batch, and the record is on storage, with its folder,
            // before the first file of the theme goes in place.
            EXPECT_EQ(renamed, kImages + 3); // the images, the settings, the active theme, record
            int syncs = 0;
            for (const Event& event : events)
                syncs += event.call == Call::Syncfs;
            EXPECT_EQ(syncs, 1);
            ASSERT_NE(events[first].to.find("ApplyTheme.commit"), std::string::npos);
            struct stat folder {};
            ASSERT_EQ(::stat(on.Host(INSTALL_FOLDER).c_str(), &folder), 0);
            bool folderFlushed = false;
            for (std::size_t i = first + 1; i < events.size() && !isTarget(events[i]); ++i)
                folderFlushed = folderFlushed ||
                                (events[i].call == Call::Fsync && events[i].ino == folder.st_ino);
            EXPECT_TRUE(folderFlushed);
        }
    }
}

// A kill at every rename of an apply and of a restore, and before the renames: the next start
// leaves the old look with the old settings or the new look with the new, modes as they were
// and nothing left over.
TEST_F(CommitOrder, AKillAtAnyMomentLeavesTheOldLookOrTheNew) {
    const struct {
        const char* name;
        std::function<void()> work;
    } operations[] = {
        {"apply", Apply},
        {"restore", [] { RestoreTheme(); }},
    };
    for (const auto& [name, work] : operations) {
        // A run to its end: the renames it makes, and which of them puts the record in place.
        int renames = 0, record = 0;
        {
            TempDevice on;
            PrepareDevice(on);
            if (std::string(name) == "restore")
                fs::copy_file(on.Host(THEMES + L"\\Sea.v2dct"), on.Host(THEME_BACKUP));
            int pipe[2];
            ASSERT_EQ(::pipe(pipe), 0);
            InChild([&, work = work] {
                std::vector<Event> events = EventsOf(work);
                int counts[2] = {0, 0};
                for (const Event& event : events)
                    if (event.call == Call::Rename) {
                        ++counts[0];
                        if (event.to.find("ApplyTheme.commit") != std::string::npos)
                            counts[1] = counts[0];
                    }
                (void)!::write(pipe[1], counts, sizeof counts);
            });
            int counts[2] = {0, 0};
            ASSERT_EQ(::read(pipe[0], counts, sizeof counts), ssize_t(sizeof counts));
            ::close(pipe[0]);
            ::close(pipe[1]);
            renames = counts[0];
            record = counts[1];
        }
        EXPECT_GT(record, 0) << name << ": no commit record";
        for (int kill = 0; kill <= renames; ++kill) {
            SCOPED_TRACE(std::string(name) + (kill ? " killed at rename " + std::to_string(kill)
                                                   : " killed before the renames"));
            TempDevice on;
            PrepareDevice(on);
            if (std::string(name) == "restore")
                fs::copy_file(on.Host(THEMES + L"\\Sea.v2dct"), on.Host(THEME_BACKUP));
            const int status = InChild([&, work = work] {
                g_kill = {true, kill, kill == 0};
                EventsOf(work);
            });
            EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            EXPECT_EQ(InChild([] { RecoverAfterInterruptedRun(); }), 0);

            const bool isNew = kill > record;
            for (int i = 0; i < kImages; ++i)
                EXPECT_EQ(on.ReadFile(ImagePath(i)), (isNew ? "new " : "old ") + std::to_string(i));
            EXPECT_EQ(on.ReadFile(LIVE).find(isNew ? "2,2" : "1,1") != std::string::npos, true);
            EXPECT_EQ(on.Exists(ACTIVE_THEME), isNew);
            EXPECT_TRUE(on.IsReadOnly(ImagePath(0)));
            EXPECT_TRUE(on.IsReadOnly(LIVE));
            EXPECT_FALSE(on.Exists(kRecord));
            for (const auto& entry : fs::recursive_directory_iterator(on.root()))
                EXPECT_FALSE(entry.path().filename().string().starts_with(".ce-tmp-"))
                    << entry.path();
        }
    }
}

// A copy over or from the read-only live settings never makes it writable, so no kill can
// leave it so.
TEST_F(CommitOrder, AKillAroundASettingsCopyLeavesTheLiveFileReadOnly) {
    const struct {
        const char* name;
        std::function<void()> work;
    } operations[] = {
        {"commit",
         [] {
             BeginSettingsEdit();
             CommitWorkingCopy();
         }},
        {"settings backup", [] { BackupSettings(true); }},
    };
    for (const auto& [name, work] : operations) {
        SCOPED_TRACE(name);
        TempDevice on;
        PrepareDevice(on);
        InChild([&, work = work] {
            g_kill.armed = true;
            work();
        });
        EXPECT_TRUE(on.IsReadOnly(LIVE));
    }
}

} // namespace
