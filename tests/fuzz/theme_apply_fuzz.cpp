// A theme applied twice, so that what the first apply carried into the settings decides what
// the second writes over. The input names the archive's entries, one a line up to an empty
// line, and the rest is the theme's settings file. Only the look may change: the installed
// images and schemes of the Windows folder, the live settings and the customizer's own files;
// the registry keeps its keys, and a program file, a canary and everything outside the device
// stay as they were.
#include "engine/apply_theme.h"
#include "engine/engine_files.h"
#include "engine/engine_state.h"
#include "engine/today_items.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "platform/user_interface.h"
#include "platform/zip/archive_kit.h"
#include "tests/fuzz/fuzz_support.h"

#include <cstdio>
#include <string_view>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

const std::wstring kInstallFolder = L"\\Program Files\\V2DC";
const std::wstring kLive = L"\\Windows\\HTCHomeSettings.xml";
const std::wstring kProgram = L"\\Program Files\\Kerbstall\\Kerbstall";
const std::wstring kTheme = L"\\Storage Card\\Fuzz.zip";
const std::string kProgramBytes = "#!/bin/sh\necho game\n";

const std::string kLiveSettings =
    "<HTCHome><WidgetProperty><HomeWidget>"
    "<P name=\"IDHOMEWG_WIDGET_RECT\" value=\"0,24,240,284\"/>"
    "<P name=\"IDHOMEWG_CLOCKBTN_POS\" value=\"10,10\"/><P name=\"IDHOMEWG_BG\" "
    "value=\"hh_bg.png\"/></HomeWidget><PhotoWidget><P name=\"IDPHOTOWG_POS\" value=\"1,1\"/>"
    "</PhotoWidget></WidgetProperty><ImageList><Image name=\"hh_clock.png\"/></ImageList>"
    "</HTCHome>";

const std::string kRegistry = "REGEDIT4\n\n"
                              "[HKEY_LOCAL_MACHINE\\Software\\Canary]\n"
                              "\"Kept\"=\"yes\"\n\n"
                              "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\Calendar]\n"
                              "\"Enabled\"=dword:00000001\n";

class OkToEveryBox : public ce::UserInterface {
public:
    int MessageBox(const std::wstring&, const std::wstring&, long) override { return ce::IDOK; }
};

FuzzDevice& Device() {
    static FuzzDevice device;
    static OkToEveryBox boxes;
    ce::SetUserInterface(&boxes);
    return device;
}

// The entry names before the first empty line, and the settings file after it.
struct ThemeInput {
    std::vector<std::string> entryNames;
    std::string settings;
};

ThemeInput ParseInput(std::string_view input) {
    ThemeInput theme;
    while (!input.empty()) {
        const std::size_t end = input.find('\n');
        const std::string_view line = input.substr(0, end);
        input = end == std::string_view::npos ? std::string_view() : input.substr(end + 1);
        if (line.empty())
            break;
        theme.entryNames.emplace_back(line);
    }
    theme.settings = input;
    return theme;
}

void FillDevice(const FuzzDevice& device, const ThemeInput& theme) {
    device.Clear();
    device.WriteFile(L"\\registry.reg", kRegistry);
    device.WriteFile(kProgram, kProgramBytes);
    fs::permissions(device.Host(kProgram), fs::perms(0755));
    device.WriteFile(L"\\canary.txt", "canary");
    device.WriteFile(L"\\Windows\\canary.txt", "canary");
    device.WriteFile(kLive, kLiveSettings);
    device.WriteFile(L"\\Windows\\hh_clock.png", "installed clock");
    device.WriteFile(L"\\Windows\\hh_bg.png", "installed bg");
    device.WriteFile(L"\\Storage Card\\theme.settings", theme.settings);
    device.WriteFile(L"\\Storage Card\\theme.image", "theme bytes");
    ce::ArchiveHandle archive = ce::CreateArchive(kTheme);
    Require(archive != nullptr, "the theme archive can be written");
    ce::AddFileToArchive(archive, L"HTCHomeSettings.xml", L"\\Storage Card\\theme.settings");
    for (const std::string& name : theme.entryNames)
        ce::AddFileToArchive(archive, ce::FromUtf8Text(name), L"\\Storage Card\\theme.image");
    ce::CloseArchiveWriter(archive);
    g_engine = EngineState();
    SetShowProgressDialog(false);
    SetInstallDirectory(kInstallFolder);
}

// What an apply may change: the Windows folder's images, schemes and settings file, the
// customizer's folder, and the registry file (checked by its keys) with its lock.
bool MayChange(const std::string& path) {
    const std::string folded = ce::ToUtf8Text(ce::FoldCase(ce::FromUtf8Text(path)));
    const bool inWindows = folded.starts_with("windows/") &&
                           folded.find('/', std::string("windows/").size()) == std::string::npos;
    // A scheme's extension is its whole name when it has no dot, as for an entry named "tsk".
    const bool look = folded.find("hh_") != std::string::npos || folded.ends_with(".tsk") ||
                      folded == "windows/tsk" || folded == "windows/htchomesettings.xml";
    return (inWindows && look) || (folded + "/").starts_with("program files/v2dc/") ||
           folded.starts_with("registry.reg");
}

FolderSnapshot FixedPart(const FuzzDevice& device) {
    FolderSnapshot fixed;
    for (auto& [path, content] : SnapshotOf(device.root()))
        if (!MayChange(path))
            fixed.emplace(path, content);
    return fixed;
}

void RequireRegistryKeys() {
    auto canary = ce::RegKey::Open(ce::Hive::LocalMachine, L"Software\\Canary");
    Require(canary && canary->QueryString(L"Kept") == L"yes", "the registry keeps its keys");
    auto calendar =
        ce::RegKey::Open(ce::Hive::LocalMachine, L"Software\\Microsoft\\Today\\Items\\Calendar");
    Require(calendar && calendar->QueryDword(L"Enabled") == 1u, "the Today items are set back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzDevice& device = Device();
    FillDevice(device, ParseInput({reinterpret_cast<const char*>(data), size}));
    const FolderSnapshot fixed = FixedPart(device);

    for (int apply = 0; apply < 2; ++apply) {
        ApplyTheme(kTheme, L"Fuzz");
        RefreshTodayOnExit();
        RequireRegistryKeys();
        g_engine = EngineState();
        SetShowProgressDialog(false);
        SetInstallDirectory(kInstallFolder);
    }

    Require(device.ReadFile(kProgram) == kProgramBytes &&
                (fs::status(device.Host(kProgram)).permissions() & fs::perms::all) ==
                    fs::perms(0755),
            "a program file stays as it was");
    const FolderSnapshot after = FixedPart(device);
    for (const auto& [path, content] : after)
        if (!fixed.count(path) || fixed.at(path) != content)
            std::fprintf(stderr, "changed: %s\n", path.c_str());
    for (const auto& [path, content] : fixed)
        if (!after.count(path))
            std::fprintf(stderr, "gone: %s\n", path.c_str());
    Require(after == fixed, "only the look changes on the device");
    device.RequireNothingOutside();
    return 0;
}
