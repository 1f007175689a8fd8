// Settings documents through every engine reader and writer: the input is the live settings
// file, the theme list, and the settings file of a theme archive that is applied. Saving a
// document and loading it again changes nothing more, and nothing outside the device changes.
#include "engine/apply_theme.h"
#include "engine/engine_files.h"
#include "engine/engine_state.h"
#include "engine/home_items.h"
#include "engine/recovery.h"
#include "engine/settings_edit.h"
#include "engine/settings_file.h"
#include "engine/theme_files.h"
#include "engine/theme_list.h"
#include "platform/user_interface.h"
#include "platform/zip/archive_kit.h"
#include "tests/fuzz/fuzz_support.h"

namespace {

const std::wstring kInstallFolder = L"\\Program Files\\V2DC";
const std::wstring kThemes = kInstallFolder + L"\\Themes";
const std::wstring kLive = L"\\Windows\\HTCHomeSettings.xml";
const std::wstring kThemeArchive = kThemes + L"\\Fuzz.zip";

// Every box is answered No, the choice that keeps what the device holds.
class NoToEveryBox : public ce::UserInterface {
public:
    int MessageBox(const std::wstring&, const std::wstring&, long) override { return ce::IDNO; }
};

FuzzDevice& Device() {
    static FuzzDevice device;
    static NoToEveryBox boxes;
    ce::SetUserInterface(&boxes);
    return device;
}

void WriteThemeArchive() {
    ce::ArchiveHandle archive = ce::CreateArchive(kThemeArchive);
    Require(archive != nullptr, "the theme archive can be written");
    ce::AddFileToArchive(archive, L"HTCHomeSettings.xml", kLive);
    ce::AddFileToArchive(archive, L"hh_clock.png", L"\\Windows\\hh_clock.png");
    ce::CloseArchiveWriter(archive);
}

void FillDevice(const FuzzDevice& device, std::span<const std::uint8_t> input) {
    device.Clear();
    device.WriteFile(kLive, input);
    device.WriteFile(L"\\Windows\\hh_clock.png", "picture");
    device.WriteFile(kThemes + L"\\null.jpeg", "picture");
    device.WriteFile(kThemes + L"\\AvailableThemes.xml", input);
    WriteThemeArchive();
    g_engine = EngineState();
    SetShowProgressDialog(false);
    SetInstallDirectory(kInstallFolder);
}

// TinyXML prints a declaration's values as they stand, unescaped, so a value holding a
// reference reads back otherwise (a quote is kept as an apostrophe, so that the file still
// reads); the declaration holds no setting, and the check starts after it.
std::string AfterDeclaration(const std::string& text) {
    const std::size_t start = text.find("<?xml");
    const std::size_t end = text.find("?>", start);
    return start <= 3 && end != std::string::npos ? text.substr(end + 2) : text;
}

// TinyXML folds the white space of a text as it reads it, spaces written as character
// references included, so a text can print shorter at the next save. No setting is text: the
// saved forms are compared as TinyXML reads them.
std::string AsRead(const std::string& saved) {
    TiXmlDocument xml;
    xml.Parse(saved.c_str() + (saved.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0), nullptr,
              TIXML_ENCODING_LEGACY);
    TiXmlPrinter printer;
    xml.Accept(&printer);
    return AfterDeclaration(printer.Str());
}

// TinyXML's printed form is its own: printed once more it must read as it did.
void CheckSavedFormHolds(const FuzzDevice& device) {
    const std::wstring copy = L"\\check.xml";
    device.WriteFile(copy, device.ReadFile(kLive));
    SettingsDocument first(copy);
    if (!first.Load())
        return;
    Require(first.Save(), "a loaded document saves");
    const std::string saved = device.ReadFile(copy);
    SettingsDocument second(copy);
    Require(second.Load(), "a saved document loads again");
    Require(second.Save(), "a loaded document saves");
    Require(AsRead(device.ReadFile(copy)) == AsRead(saved),
            "a saved document saves again as it is");
}

void WorkThemeList() {
    std::vector<std::wstring> names;
    GetThemeNames(&names);
    for (const std::wstring& name : names) {
        GetThemePathByName(name);
        GetThemePreviewByName(name);
    }
    if (!names.empty())
        RemoveThemeFromList(names.front());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const FuzzDevice& device = Device();
    FillDevice(device, {data, size});
    RecoverAfterInterruptedRun();
    CheckSavedFormHolds(device);

    HomeItemFlags flags{};
    ReadHomeItems(kLive, flags);
    BackupSettings(true);
    BackupTheme(true);
    WorkThemeList();
    ApplyTheme(kThemeArchive, L"Fuzz");
    WriteHomeItems(GetPathToHTCHomeSettingsXmlFileWorking(), flags);
    CommitWorkingCopy();
    RestoreTheme();
    RestoreSettings();

    device.RequireNothingOutside();
    return 0;
}
