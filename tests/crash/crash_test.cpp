// Kills a child process with SIGKILL at a random moment of real work, starts again as the
// next run would, and checks that the user lost nothing: every file holds its old or its new
// bytes and keeps its mode, nothing is left over, the registry keeps every value (the Today
// items included), and a theme's images are all old or all new, with the live settings and the
// active-theme file that belong to them.
//
//   crash_test [--kills N] [--seed S] [--case NAME]
//
// The kills are spread over the operations in turn; a failure prints the seed, the operation
// and the delay, which --seed and --case repeat.
#include "engine/apply_theme.h"
#include "engine/engine_files.h"
#include "engine/recovery.h"
#include "engine/settings_edit.h"
#include "engine/settings_file.h"
#include "engine/theme_files.h"
#include "engine/theme_list.h"
#include "engine/today_items.h"
#include "game/rules/saved_game.h"
#include "platform/ceinstall/installer.h"
#include "platform/registry.h"
#include "platform/zip/archive_kit.h"
#include "tests/engine/theme_fixture.h"
#include "tests/support/dialog_script.h"
#include "tests/support/temp_device.h"

#include <wx/app.h>
#include <wx/init.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <signal.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kImages = 2000;
const std::wstring kInstall = L"\\Program Files\\Vorlin2DConfig";
const std::wstring kLive = L"\\Windows\\HTCHomeSettings.xml";
const std::wstring kThemes = kInstall + L"\\Themes";
const std::wstring kSavedGame = L"\\My Documents\\game.ksg";
const std::wstring kOtherSavedGame = L"\\My Documents\\other.ksg";

const std::string kRegistry = "REGEDIT4\n\n"
                              "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today]\n"
                              "\"Date\"=dword:00000005\n\n"
                              "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\Calendar]\n"
                              "\"Enabled\"=dword:00000001\n\n"
                              "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\Tasks]\n"
                              "\"Enabled\"=dword:00000001\n\n"
                              "[HKEY_CURRENT_USER\\Software\\Other]\n"
                              "\"Odd\"=dword:\n"
                              "\"Kept\"=\"as it was\"\n";

std::string ImageName(int i) {
    char name[32];
    std::snprintf(name, sizeof name, "hh_img%04d.png", i);
    return name;
}

std::wstring WideImageName(int i) {
    const std::string name = ImageName(i);
    return std::wstring(name.begin(), name.end());
}

std::vector<std::string> ImageNames() {
    std::vector<std::string> names;
    for (int i = 0; i < kImages; ++i)
        names.push_back(ImageName(i));
    return names;
}

std::string Image(const char* look, int i) {
    return std::string(look) + " picture " + std::to_string(i) +
           std::string(1500, char('a' + i % 26));
}

// The look a theme archive puts in place: kImages images and a settings file.
void WriteTheme(const TempDevice& device, const std::wstring& path, const char* look) {
    std::vector<ZipEntry> entries;
    for (int i = 0; i < kImages; ++i)
        entries.push_back({ImageName(i), Image(look, i)});
    entries.push_back({"HTCHomeSettings.xml", SettingsWithLayout("2,2", look, ImageNames())});
    fs::create_directories(device.Host(path).parent_path());
    WriteZip(device.Host(path), entries);
}

// The device as the customizer left it: installed look, settings and their backup, the theme
// backup, a saved game, and the registry with the Today items on.
// Some images and the live settings are read-only, which an apply, a restore and a commit
// keep.
void PrepareDevice(const TempDevice& device) {
    // A device's registry holds thousands of keys, which every write rewrites.
    std::string registry = kRegistry;
    for (int i = 0; i < 5000; ++i)
        registry += "\n[HKEY_LOCAL_MACHINE\\Software\\Apps\\App" + std::to_string(i) +
                    "]\n\"Version\"=dword:0000000" + std::to_string(i % 10) + "\n";
    device.WriteRegistry(registry);
    for (int i = 0; i < kImages; ++i)
        device.WriteFile(L"\\Windows\\" + WideImageName(i), Image("installed", i));
    for (int i = 0; i < kImages; i += 7)
        device.SetReadOnly(L"\\Windows\\" + WideImageName(i), true);
    device.WriteFile(kLive, SettingsWithLayout("1,1", "installed", ImageNames()));
    device.SetReadOnly(kLive, true);
    device.WriteFile(kInstall + L"\\HTCHomeSettings-BACKUP.xml",
                     SettingsWithLayout("1,1", "installed", ImageNames()));
    device.WriteFile(kInstall + L"\\Vorlin2DConfig", "program");
    WriteTheme(device, kThemes + L"\\DefaultThemeBACKUP.v2dct", "backed up");
    WriteTheme(device, kThemes + L"\\Sea.v2dct", "sea");
    std::ostringstream list;
    list << "<?xml version=\"1.0\" ?>\n<ThemeList>\n";
    for (int i = 0; i < 500; ++i)
        list << "<Theme name=\"Theme " << i << "\" path=\"\\Storage Card\\t" << i
             << ".v2dct\" preview=\"\\Storage Card\\t" << i << ".jpg\" />\n";
    list << "</ThemeList>\n";
    device.WriteFile(kThemes + L"\\AvailableThemes.xml", list.str());
    SavedGame game;
    game.nCash = 2000;
    game.nDebt = 5500;
    game.nTotal = -3500;
    game.nCoatSize = 100;
    game.nHealth = 100;
    game.nDay = 3;
    game.strLog = std::wstring(20000, L'x');
    auto bytes = EncodeSavedGame(game);
    device.WriteFile(kSavedGame, std::string(bytes.begin(), bytes.end()));
}

fs::path PackageFolder(const TempDevice& device) {
    return device.root().string() + "-package";
}

void PreparePackage(const TempDevice& device) {
    const fs::path package = PackageFolder(device);
    fs::remove_all(package);
    fs::create_directories(package / "Themes");
    fs::copy_file(PACKAGE_MANIFEST_FILE, package / "package.manifest");
    fs::copy_file(SETUP_MODULE_FILE, package / "Vorlin2DConfigSetup.so");
    std::ofstream(package / "Vorlin2DConfig") << std::string(4 << 20, 'p');
    for (int i = 0; i < 200; ++i)
        std::ofstream(package / "Themes" / ("extra" + std::to_string(i) + ".jpg"))
            << "picture " << i;
}

// As the customizer starts, without its windows.
void StartCustomizer() {
    SetShowProgressDialog(false);
    SetInstallDirectory(kInstall);
    RecoverAfterInterruptedRun();
}

// Uninstall asks its question through the installer's windows, answered No: put the backups back.
int Uninstall() {
    DialogScript boxes{wxID_NO};
    return UninstallPackage(L"Vorlin2DConfig").outcome == InstallOutcome::Done ? 0 : 1;
}

// The record's manifest is what marks the package as installed.
bool IsInstalled() {
    return fs::exists(fs::path(std::getenv("CE_DEVICE_ROOT")) /
                      "Windows/AppMgr/Vorlin2DConfig/package.manifest");
}

struct Operation {
    const char* name;
    bool needsWindows;   // runs inside a wxApp
    bool changesTheLook; // the look and the live settings must belong together
    std::function<void(const TempDevice&)> prepare;
    std::function<int()> work;     // in the child that is killed
    std::function<void()> recover; // the next start, in a child of its own
};

const std::vector<Operation>& Operations() {
    static const std::vector<Operation> operations = {
        {"apply", false, true, PrepareDevice,
         [] {
             StartCustomizer();
             ApplyTheme(kThemes + L"\\Sea.v2dct", L"Sea");
             RefreshTodayOnExit();
             return 0;
         },
         StartCustomizer},
        {"restore", false, true, PrepareDevice,
         [] {
             StartCustomizer();
             RestoreTheme();
             RefreshTodayOnExit();
             return 0;
         },
         StartCustomizer},
        {"commit", false, false, PrepareDevice,
         [] {
             StartCustomizer();
             BeginSettingsEdit();
             SettingsDocument working(GetPathToHTCHomeSettingsXmlFileWorking());
             if (!working.Load())
                 return 1;
             working.xml().RootElement()->SetAttribute("edited", "yes");
             if (!working.Save())
                 return 1;
             CommitWorkingCopy();
             RefreshTodayOnExit();
             return 0;
         },
         StartCustomizer},
        {"theme-list", false, false, PrepareDevice,
         [] {
             StartCustomizer();
             AddThemeToList(kThemes + L"\\Sea.v2dct");
             return 0;
         },
         StartCustomizer},
        {"registry", false, false, PrepareDevice,
         [] {
             auto key = ce::RegKey::Create(ce::Hive::CurrentUser, L"Software\\Other");
             return key && key->SetString(L"Added", std::wstring(2000, L'v')) ? 0 : 1;
         },
         StartCustomizer},
        {"saved-game", false, false, PrepareDevice,
         [] {
             SavedGame game;
             game.nCash = 99000;
             game.nTotal = 99000;
             game.nCoatSize = 100;
             game.nHealth = 100;
             game.nDay = 20;
             game.strLog = std::wstring(30000, L'y');
             return WriteGameFile(kSavedGame, EncodeSavedGame(game)) ? 0 : 1;
         },
         // The next game saved in that folder.
         [] { WriteGameFile(kOtherSavedGame, EncodeSavedGame(SavedGame())); }},
        {"install", false, false,
         [](const TempDevice& device) {
             device.WriteRegistry(kRegistry);
             device.WriteFile(kLive, SettingsWithLayout("1,1", "installed", {}));
             device.MakeFolder(L"\\Program Files");
             PreparePackage(device);
         },
         [] {
             return InstallPackage(std::getenv("CE_DEVICE_ROOT") + std::string("-package"))
                                .outcome == InstallOutcome::Done
                        ? 0
                        : 1;
         },
         // A user whose install was cut off installs again.
         [] {
             if (!IsInstalled())
                 InstallPackage(std::getenv("CE_DEVICE_ROOT") + std::string("-package"));
         }},
        {"uninstall", true, false,
         [](const TempDevice& device) {
             PrepareDevice(device);
             fs::remove(device.Host(kInstall + L"\\Vorlin2DConfig"));
             PreparePackage(device);
             if (InstallPackage(PackageFolder(device)).outcome != InstallOutcome::Done)
                 throw std::runtime_error("the package does not install");
         },
         Uninstall,
         // A user whose removal was cut off removes the program again.
         [] {
             if (IsInstalled())
                 Uninstall();
         }},
    };
    return operations;
}

const Operation* FindOperation(const std::string& name) {
    for (const Operation& operation : Operations())
        if (name == operation.name)
            return &operation;
    return nullptr;
}

// What the device holds: every file with its bytes and mode, and the registry's values by key
// and name, so that a rewritten registry compares by content.
struct DeviceState {
    std::map<std::string, std::string> files;
    std::map<std::string, std::string> modes;
    std::map<std::string, std::string> registry;
};

std::string Lower(std::string text) {
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::map<std::string, std::string> RegistryValues(const std::string& text) {
    std::map<std::string, std::string> values;
    std::istringstream lines(text);
    std::string line, section;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.starts_with("["))
            section = Lower(line);
        else if (std::size_t equals = line.find('=');
                 equals != std::string::npos && (line.starts_with("\"") || line.starts_with("@")))
            values[section + " " + Lower(line.substr(0, equals))] = line.substr(equals + 1);
    }
    return values;
}

DeviceState StateOf(const fs::path& root) {
    DeviceState state;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        const std::string relative = entry.path().lexically_relative(root).string();
        // Locks stay.
        if (!entry.is_regular_file() || relative.ends_with(".lock"))
            continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::string bytes(std::istreambuf_iterator<char>(in), {});
        if (relative == "registry.reg")
            state.registry = RegistryValues(bytes);
        else
            state.files[relative] = std::move(bytes);
        const auto mode = fs::status(entry.path()).permissions() & fs::perms::mask;
        state.modes[relative] = std::to_string(int(mode));
    }
    return state;
}

bool HasTemporary(const fs::path& root) {
    for (const auto& entry : fs::recursive_directory_iterator(root))
        if (entry.path().filename().string().starts_with(".ce-tmp-"))
            return true;
    return false;
}

template <class Map>
void CompareOldOrNew(const Map& after, const Map& before, const Map& done, const char* what,
                     std::vector<std::string>& faults) {
    for (const auto& [name, value] : after) {
        auto old = before.find(name);
        auto now = done.find(name);
        if ((old == before.end() || old->second != value) &&
            (now == done.end() || now->second != value))
            faults.push_back(std::string(what) + " " + name +
                             (old == before.end() && now == done.end()
                                  ? " is left over"
                                  : " holds neither its old nor its new content"));
    }
    for (const auto& [name, value] : before)
        if (!after.contains(name) && done.contains(name))
            faults.push_back(std::string(what) + " " + name + " is lost");
}

// Of the theme's images, how many hold the old and how many the new picture.
std::pair<int, int> OldAndNewImages(const DeviceState& after, const DeviceState& before,
                                    const DeviceState& done) {
    int olds = 0, news = 0;
    for (int i = 0; i < kImages; ++i) {
        const std::string name = "Windows/" + ImageName(i);
        auto it = after.files.find(name);
        if (it == after.files.end() || before.files.at(name) == done.files.at(name))
            continue;
        olds += it->second == before.files.at(name);
        news += it->second == done.files.at(name);
    }
    return {olds, news};
}

// Runs an operation's part in a child process of its own, as a program start would: the
// child is this program again, so a wxApp or the engine's globals never carry over.
pid_t StartChild(const char* self, const std::string& mode, const Operation& operation,
                 int readyFd) {
    pid_t pid = ::fork();
    if (pid == 0) {
        std::string fd = std::to_string(readyFd);
        ::execl(self, self, mode.c_str(), operation.name, fd.c_str(), nullptr);
        ::_exit(127);
    }
    return pid;
}

int WaitFor(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}

struct Child {
    pid_t pid;
    int readFd;
};

// Starts the work and returns once the child says it begins it.
Child StartWork(const char* self, const Operation& operation) {
    int fds[2];
    if (::pipe(fds) != 0)
        throw std::runtime_error("no pipe");
    pid_t pid = StartChild(self, "--work", operation, fds[1]);
    ::close(fds[1]);
    char ready;
    if (::read(fds[0], &ready, 1) != 1) {
        ::close(fds[0]);
        throw std::runtime_error(std::string(operation.name) + ": the child died before its work");
    }
    return {pid, fds[0]};
}

void Recover(const char* self, const Operation& operation) {
    int status = WaitFor(StartChild(self, "--recover", operation, -1));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(std::string(operation.name) + ": the next start failed");
}

struct Reference {
    DeviceState before, done;
    std::chrono::microseconds duration{};
};

// Whether a file is as the work left it (isNew) or as it found it: absent on that side
// when it is absent now.
bool IsOnSide(const DeviceState& after, const Reference& reference, const std::string& name,
              bool isNew) {
    const auto& side = isNew ? reference.done.files : reference.before.files;
    auto now = after.files.find(name), then = side.find(name);
    if (now == after.files.end() || then == side.end())
        return now == after.files.end() && then == side.end();
    return now->second == then->second;
}

// The operation run to its end, unkilled: what "new" means, and how long the work takes.
Reference ReferenceRun(const char* self, const Operation& operation) {
    TempDevice device;
    operation.prepare(device);
    Reference reference;
    reference.before = StateOf(device.root());
    Child child = StartWork(self, operation);
    auto start = std::chrono::steady_clock::now();
    int status = WaitFor(child.pid);
    ::close(child.readFd);
    reference.duration = std::chrono::duration_cast<std::chrono::microseconds>(
        std::chrono::steady_clock::now() - start);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(std::string(operation.name) + ": the unkilled work failed");
    Recover(self, operation);
    reference.done = StateOf(device.root());
    fs::remove_all(PackageFolder(device));
    if (reference.done.files == reference.before.files &&
        reference.done.registry == reference.before.registry)
        throw std::runtime_error(std::string(operation.name) + ": the work changed nothing");
    return reference;
}

struct Tally {
    int kills = 0, finished = 0, mixed = 0, mismatched = 0;
};

const std::string kLiveFile = "Windows/HTCHomeSettings.xml";
const std::string kActiveThemeFile = "Program Files/Vorlin2DConfig/HTCHomeSettings-ActiveTheme.xml";

// One kill: the faults found, empty when nothing was lost.
std::vector<std::string> KillOnce(const char* self, const Operation& operation,
                                  const Reference& reference, std::chrono::microseconds delay,
                                  Tally& tally) {
    TempDevice device;
    operation.prepare(device);
    Child child = StartWork(self, operation);
    std::this_thread::sleep_for(delay);
    ::kill(child.pid, SIGKILL);
    int status = WaitFor(child.pid);
    ::close(child.readFd);
    ++tally.kills;
    if (WIFEXITED(status))
        ++tally.finished;

    Recover(self, operation);
    DeviceState after = StateOf(device.root());
    fs::remove_all(PackageFolder(device));

    std::vector<std::string> faults;
    CompareOldOrNew(after.files, reference.before.files, reference.done.files, "file", faults);
    CompareOldOrNew(after.modes, reference.before.modes, reference.done.modes, "mode of", faults);
    CompareOldOrNew(after.registry, reference.before.registry, reference.done.registry,
                    "registry value", faults);
    if (HasTemporary(device.root()))
        faults.push_back("a temporary file is left");
    const auto [olds, news] = OldAndNewImages(after, reference.before, reference.done);
    if (olds > 0 && news > 0) {
        ++tally.mixed;
        faults.push_back("old and new images are mixed (" + std::to_string(olds) + " old, " +
                         std::to_string(news) + " new)");
    }
    if (operation.changesTheLook && (olds == 0) != (news == 0)) {
        const bool isNew = news > 0;
        const std::size_t faultsBefore = faults.size();
        for (const std::string& name : {kLiveFile, kActiveThemeFile})
            if (!IsOnSide(after, reference, name, isNew))
                faults.push_back(std::string("the look is ") + (isNew ? "new" : "old") + " but " +
                                 name + " is not");
        tally.mismatched += faults.size() > faultsBefore;
    }
    return faults;
}

int RunChild(const std::string& mode, const Operation& operation, int readyFd, char** argv) {
    if (operation.needsWindows) {
        // The toolkit sees the program name only: the arguments are ours.
        int argc = 1;
        wxApp::SetInstance(new wxApp());
        if (!wxEntryStart(argc, argv) || !wxTheApp->CallOnInit())
            return 2;
    }
    int result = 0;
    if (mode == "--work") {
        char ready = 1;
        if (::write(readyFd, &ready, 1) != 1)
            return 3;
        result = operation.work();
    } else {
        operation.recover();
    }
    if (operation.needsWindows)
        wxEntryCleanup();
    return result;
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 4 &&
        (std::strcmp(argv[1], "--work") == 0 || std::strcmp(argv[1], "--recover") == 0)) {
        const Operation* operation = FindOperation(argv[2]);
        return operation ? RunChild(argv[1], *operation, std::atoi(argv[3]), argv) : 2;
    }

    int kills = 40;
    unsigned seed = std::random_device{}();
    std::string only;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--kills") == 0)
            kills = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--seed") == 0)
            seed = unsigned(std::strtoul(argv[i + 1], nullptr, 10));
        else if (std::strcmp(argv[i], "--case") == 0)
            only = argv[i + 1];
    }
    std::vector<const Operation*> operations;
    for (const Operation& operation : Operations())
        if (only.empty() || only == operation.name)
            operations.push_back(&operation);
    if (operations.empty()) {
        std::fprintf(stderr, "no operation named %s\n", only.c_str());
        return 2;
    }
    std::printf("seed %u, %d kills\n", seed, kills);
    std::fflush(stdout);

    const char* self = "/proc/self/exe";
    std::string selfPath = fs::read_symlink(self).string();
    std::map<std::string, Reference> references;
    std::map<std::string, Tally> tallies;
    for (const Operation* operation : operations)
        references[operation->name] = ReferenceRun(selfPath.c_str(), *operation);

    // Delays are drawn up to a little past the reference run's length; a work that ends
    // before its kill was quicker than that run (the machine's load varies), so the next
    // kills of that operation come sooner.
    std::map<std::string, long> spreads;
    for (const auto& [name, reference] : references)
        spreads[name] = reference.duration.count() * 6 / 5;

    std::mt19937 random(seed);
    int failures = 0;
    for (int i = 0; i < kills; ++i) {
        const Operation& operation = *operations[std::size_t(i) % operations.size()];
        Tally& tally = tallies[operation.name];
        long& spread = spreads[operation.name];
        const std::chrono::microseconds delay(
            std::uniform_int_distribution<long>(0, spread)(random));
        const int finishedBefore = tally.finished;
        const std::vector<std::string> faults =
            KillOnce(selfPath.c_str(), operation, references[operation.name], delay, tally);
        if (tally.finished > finishedBefore)
            spread = std::max(1000L, spread * 4 / 5);
        for (std::size_t f = 0; f < faults.size() && f < 5; ++f)
            std::printf("FAULT seed %u kill %d %s after %lld us: %s\n", seed, i, operation.name,
                        static_cast<long long>(delay.count()), faults[f].c_str());
        if (faults.size() > 5)
            std::printf("      and %zu faults more\n", faults.size() - 5);
        failures += int(faults.size());
    }
    for (const Operation* operation : operations) {
        const Tally& tally = tallies[operation->name];
        std::printf("%-11s work %7.1f ms  kills %4d  finished before the kill %3d  mixed %d  "
                    "mismatched %d\n",
                    operation->name, references[operation->name].duration.count() / 1000.0,
                    tally.kills, tally.finished, tally.mixed, tally.mismatched);
    }
    std::printf("%s\n", failures ? "FAILED" : "nothing lost");
    return failures ? 1 : 0;
}
