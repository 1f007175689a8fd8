/*
 * Applies theme archives to a device folder on the host and checks which files, settings and
 * registry values changed and which stayed. A test writes the live settings and installed images,
 * builds an archive, calls ApplyTheme or RestoreTheme, and reads the device back; several compare
 * DeviceFiles snapshots taken before and after. Layout positions and file contents differ from
 * source to source, so that a value read back tells where it came from. Applying switches the
 * Today items off and RefreshTodayOnExit sets them back, so tests that run several applies also
 * reset the registry and g_engine between cases.
 */
#include "tests/engine/theme_fixture.h"

#include "engine/apply_theme.h"
#include "engine/recovery.h"
#include "engine/settings_file.h"
#include "engine/theme_files.h"
#include "engine/theme_list.h"
#include "engine/today_items.h"
#include "platform/registry.h"
#include "platform/text.h"
#include "platform/user_interface.h"
#include "tests/support/storage_limit.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Both items start at 1. A test therefore reads 0 after an apply, 1 after RefreshTodayOnExit, and
// 1 throughout when no apply took place.
const std::string TODAY_ITEMS =
    "REGEDIT4\n\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\Calendar]\n"
    "\"Enabled\"=dword:00000001\n\n"
    "[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Today\\Items\\Tasks]\n"
    "\"Enabled\"=dword:00000001\n";

// Every test starts with both Today items on, two installed images and a settings backup whose
// positions are "1,1". No other settings in these tests use "1,1", so finding it in the live
// settings means that the positions were taken from the backup.
class ApplyThemeTest : public ThemeTest {
protected:
    ApplyThemeTest() {
        device.WriteRegistry(TODAY_ITEMS);
        device.WriteFile(BACKUP, SettingsWithLayout("1,1", "backup"));
        device.WriteFile(L"\\Windows\\hh_clock.png", "installed clock");
        device.WriteFile(L"\\Windows\\hh_bg.png", "installed bg");
    }

    // Gives 99 when the key or its Enabled value is missing. A registry that was replaced or lost
    // its items then matches neither 0 nor 1, and the check fails instead of taking the item for
    // switched off.
    std::uint32_t TodayItemEnabled(const std::wstring& item) const {
        auto key =
            ce::RegKey::Open(ce::Hive::LocalMachine, L"Software\\Microsoft\\Today\\Items\\" + item);
        return key ? key->QueryDword(L"Enabled").value_or(99) : 99;
    }

    // Checks position and title apart because they come from different places: an apply takes the
    // positions from the theme or the backup, while the titles stay those of the live settings.
    // Each widget has its own property names, built as "ID_" + widget + "_POS" and "ID_" + widget
    // + "_TITLE".
    void ExpectLayout(const std::string& pos, const std::string& title) const {
        for (const wchar_t* wide : WidgetNames) {
            std::string widget = ce::ToAnsiText(wide);
            EXPECT_EQ(PropertyValue(LIVE, widget, "ID_" + widget + "_POS"), pos) << widget;
            EXPECT_EQ(PropertyValue(LIVE, widget, "ID_" + widget + "_TITLE"), title) << widget;
        }
    }

    // Every file below the device root with its bytes; without everything, but for the live
    // settings file, which every apply commits anew, and the registry with its lock.
    std::map<std::string, std::string> DeviceFiles(bool everything = false) const {
        std::map<std::string, std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(device.root())) {
            std::string relative = entry.path().lexically_relative(device.root()).string();
            // is_regular_file follows a link to a file, so such a link is listed with the bytes of
            // its target. The iterator does not go down into a linked folder, so what lies behind
            // one is missing from the map.
            if (!entry.is_regular_file() ||
                (!everything && (relative == "Windows/HTCHomeSettings.xml" ||
                                 relative.starts_with("registry.reg"))))
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            files[relative].assign(std::istreambuf_iterator<char>(in), {});
        }
        return files;
    }

    std::vector<std::string> TemporaryFilesOnTheDevice() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::recursive_directory_iterator(device.root()))
            if (entry.path().filename().string().starts_with(".ce-tmp-"))
                found.push_back(entry.path().lexically_relative(device.root()).string());
        // Directory iteration has no fixed order; sorting lets a test compare the result with a
        // literal list.
        std::sort(found.begin(), found.end());
        return found;
    }

    // Where an extraction that trusted an entry's name would write outside the device root:
    // the name taken from the root, and an absolute name taken from the host's own root.
    std::vector<fs::path> OutsideSpotsOf(std::string entryName) const {
        // The host takes a backslash for an ordinary character, so "..\\..\\Today.tsk" would be
        // one odd file name here instead of two steps up.
        std::replace(entryName.begin(), entryName.end(), '\\', '/');
        std::vector<fs::path> spots;
        // For "../Today.tsk" the two spots are a Today.tsk beside the device root and
        // "/Today.tsk". A name such as ".." or "Skin/" normalizes to a path without a file name
        // and gives no spot. The "/" added to the root in the prefix test keeps a sibling whose
        // name merely begins like the root's from counting as inside.
        for (const fs::path& spot : {(device.root() / entryName).lexically_normal(),
                                     ("/" / fs::path(entryName)).lexically_normal()})
            if (spot.has_filename() && !spot.string().starts_with(device.root().string() + "/"))
                spots.push_back(spot);
        return spots;
    }
};

TEST_F(ApplyThemeTest, AListedThemeReplacesTheInstalledLook) {
    device.WriteFile(LIVE, SettingsWithLayout("10,10", "mine", {"hh_clock.png", "hh_bg.png"}));
    device.WriteFile(L"\\Windows\\hh_keep.png", "kept");
    device.WriteFile(L"\\Windows\\hh_wall.png", BinaryImage(1));
    std::string themeSettings = SettingsWithLayout("20,30", "theirs");
    // HH_BG.PNG differs in case from the installed hh_bg.png and must still go over it. The
    // "Night/" folder in front of the names plays no part in where the entries go.
    WriteArchive(L"\\Storage Card\\Night.v2dct", {{"Night/HTCHomeSettings.xml", themeSettings},
                                                  {"Night/hh_clock.png", "night clock"},
                                                  {"Night/HH_BG.PNG", "night bg"},
                                                  {"Night/hh_wall.png", BinaryImage(2)},
                                                  {"Night/Night.tsk", "night scheme"},
                                                  {"Night/preview.jpg", "night preview"},
                                                  {"Night/readme.txt", "read me"}});
    AddThemeToList(L"\\Storage Card\\Night.v2dct");
    // Adding the theme to the list already stores its preview, as Night.jpeg; no apply is needed
    // for that.
    EXPECT_EQ(device.ReadFile(THEMES + L"\\Night.jpeg"), "night preview");
    std::vector<std::wstring> names;
    GetThemeNames(&names);
    ASSERT_EQ(names, std::vector<std::wstring>{L"Night"});

    EXPECT_EQ(ApplyThemeByName(L"Night"), 0);

    EXPECT_EQ(device.ReadFile(L"\\Windows\\hh_clock.png"), "night clock");
    EXPECT_EQ(device.ReadFile(L"\\Windows\\hh_bg.png"), "night bg");
    EXPECT_EQ(device.ReadFile(L"\\Windows\\hh_keep.png"), "kept");
    EXPECT_TRUE(device.ReadFile(L"\\Windows\\hh_wall.png") == BinaryImage(2));
    EXPECT_EQ(device.ReadFile(L"\\Windows\\Night.tsk"), "night scheme");
    EXPECT_EQ(device.ReadFile(ACTIVE_THEME), themeSettings);
    // The positions are the theme's and the titles the user's. The active-theme file, by contrast,
    // is the theme's settings byte for byte.
    ExpectLayout("20,30", "mine");
    EXPECT_FALSE(device.Exists(WORKING));
    EXPECT_EQ(device.ReadFile(BACKUP), SettingsWithLayout("1,1", "backup"));
    // The items stay off after the apply has returned. They come on again only with
    // RefreshTodayOnExit, so a caller that skips it leaves the Today screen without them.
    EXPECT_EQ(TodayItemEnabled(L"Calendar"), 0u);
    EXPECT_EQ(TodayItemEnabled(L"Tasks"), 0u);
    RefreshTodayOnExit();
    EXPECT_EQ(TodayItemEnabled(L"Calendar"), 1u);
    EXPECT_EQ(TodayItemEnabled(L"Tasks"), 1u);
}

TEST_F(ApplyThemeTest, RestoringTheBackupPutsTheBackedUpLookBack) {
    std::string liveSettings = SettingsWithLayout("10,10", "mine", {"hh_clock.png"});
    device.WriteFile(LIVE, liveSettings);
    device.WriteFile(L"\\Windows\\hh_wall.png", BinaryImage(1));
    // The backup has to be taken after the live settings and hh_wall.png are written and before
    // the apply, since the checks below expect exactly this state back.
    BackupTheme(true);
    WriteArchive(L"\\Night.zip", {{"HTCHomeSettings.xml", SettingsWithLayout("20,30", "theirs")},
                                  {"hh_clock.png", "night clock"},
                                  {"hh_bg.png", "night bg"},
                                  {"hh_wall.png", BinaryImage(2)}});
    ApplyTheme(L"\\Night.zip", L"Night");
    ASSERT_EQ(device.ReadFile(L"\\Windows\\hh_clock.png"), "night clock");
    ASSERT_TRUE(device.ReadFile(L"\\Windows\\hh_wall.png") == BinaryImage(2));

    RestoreTheme();

    EXPECT_EQ(device.ReadFile(L"\\Windows\\hh_clock.png"), "installed clock");
    EXPECT_EQ(device.ReadFile(L"\\Windows\\hh_bg.png"), "installed bg");
    EXPECT_TRUE(device.ReadFile(L"\\Windows\\hh_wall.png") == BinaryImage(1));
    // A restore also writes the active-theme file: it now holds the live settings as they were at
    // the backup, not those of the theme applied in between.
    EXPECT_EQ(device.ReadFile(ACTIVE_THEME), liveSettings);
    ExpectLayout("10,10", "mine");
    EXPECT_FALSE(device.Exists(WORKING));
}

TEST_F(ApplyThemeTest, AnArchiveMadeWithTheOrdinaryZipToolApplies) {
    device.WriteFile(LIVE, SettingsWithLayout("10,10", "mine"));
    // zip deflates 5000 equal bytes, so this entry has to be inflated on the way to the device and
    // its length shows whether all of it arrived.
    device.WriteFile(L"\\build\\Skin\\hh_clock.png", std::string(5000, 'c'));
    device.WriteFile(L"\\build\\Skin\\HTCHomeSettings.xml", SettingsWithLayout("5,5", "zip"));
    // zip runs inside \build, so the entry names begin with "Skin/" and not with the path of the
    // host.
    ASSERT_EQ(Run("cd '" + device.Host(L"\\build").string() + "' && zip -q -r tool.zip Skin"), 0);

    EXPECT_EQ(ApplyTheme(L"\\build\\tool.zip", L"Tool"), 0);

    EXPECT_EQ(device.ReadFile(L"\\Windows\\hh_clock.png"), std::string(5000, 'c'));
    ExpectLayout("5,5", "mine");
}

// Each entry goes to one place only: the active-theme file, a file directly in the Windows
// folder, or the first listed device path whose file name is the entry's, in any case.
TEST_F(ApplyThemeTest, EachEntryGoesOverOneKnownFileOrNowhere) {
    // Goes into every archive beside the entry under test. It matches no known file, so it must
    // not turn up among the changes either.
    const std::string marker = "marker/hh_nothing.txt";
    struct Case {
        ZipEntry entry;
        std::string changed; // below the root; empty: no file changes
    } cases[] = {
        {{"Skin/HTCHomeSettings.xml", "<HTCHome/>"},
         "Program Files/V2DC/HTCHomeSettings-ActiveTheme.xml"},
        {{"htchomesettings.xml", "<HTCHome/>"}, ""},
        {{"Theme.TSK", "scheme"}, "Windows/Theme.TSK"},
        {{"../Today.tsk", "scheme"}, "Windows/Today.tsk"},
        {{"..\\..\\Today.tsk", "scheme"}, "Windows/Today.tsk"},
        {{"..", "scheme"}, ""},
        {{"../x", "new"}, ""},
        {{"../../hh_clock.png", "new"}, "Windows/hh_clock.png"},
        {{"HH_CLOCK.PNG", "new"}, "Windows/hh_clock.png"},
        {{"/../../Windows/x/hh_clock.png", "new"}, "Windows/hh_clock.png"},
        {{"/etc/hh_clock.png", "new"}, "Windows/hh_clock.png"},
        {{"clock.png", "new"}, ""},
        {{"hh_photo.png", "new"}, ""},
        {{"Skin/", ""}, ""},
        {{"hh_bg.png", "folder", true, 0, 0x10}, ""},
    };
    // hh_clock.png is listed as an image, while hh_photo.png appears only as a bare property
    // value. The bare name makes no file known, which is why the hh_photo.png case above changes
    // nothing.
    device.WriteFile(LIVE, "<HTCHome><ImageList><Image name=\"hh_clock.png\"/></ImageList>"
                           "<WidgetProperty><WeatherWidget><P value=\"hh_photo.png\"/>"
                           "</WeatherWidget></WidgetProperty></HTCHome>");
    for (const Case& c : cases) {
        // The archive lies on the device itself, so it must be written before the first snapshot
        // or it would count as a change.
        WriteArchive(L"\\theme.zip", {c.entry, {marker, ""}});
        // Other programs of the host may keep files at these spots; the apply adds none.
        std::map<fs::path, bool> outside;
        for (const fs::path& spot : OutsideSpotsOf(c.entry.name))
            outside[spot] = fs::exists(spot);
        auto before = DeviceFiles();
        EXPECT_EQ(ApplyTheme(L"\\theme.zip", L"Case"), 0);
        auto after = DeviceFiles();
        std::vector<std::string> changed;
        // Collects files that are new or whose bytes differ. An entry with no place to go still
        // lets the apply return 0, so only this list tells the two outcomes apart.
        for (const auto& [file, bytes] : after)
            if (!before.count(file) || before[file] != bytes)
                changed.push_back(file);
        EXPECT_EQ(changed, c.changed.empty() ? std::vector<std::string>{}
                                             : std::vector<std::string>{c.changed})
            << c.entry.name;
        if (!c.changed.empty()) {
            EXPECT_EQ(after[c.changed], c.entry.data) << c.entry.name;
        }
        EXPECT_FALSE(fs::exists(device.root().parent_path() / "Today.tsk"));
        for (const auto& [spot, existed] : outside)
            EXPECT_EQ(fs::exists(spot), existed) << spot;
        // Sets back what a case may have written, so that the next one starts from the same
        // device. fs::remove just returns false for a file that is not there.
        device.WriteFile(L"\\Windows\\hh_clock.png", "installed clock");
        fs::remove(device.Host(L"\\Windows\\Theme.TSK"));
        fs::remove(device.Host(L"\\Windows\\Today.tsk"));
        fs::remove(device.Host(ACTIVE_THEME));
    }
}

// Two installed images of one file name in two folders, the Windows folder's listed first.
const std::string TWO_BACKGROUNDS =
    "<HTCHome><ImageList path=\"\\Windows\"><Image name=\"hh_bg.png\"/></ImageList>"
    "<ImageList path=\"\\Storage Card\\Skin\"><Image name=\"hh_bg.png\"/></ImageList>"
    "</HTCHome>";
const std::wstring CARD_BG = L"\\Storage Card\\Skin\\hh_bg.png";

TEST_F(ApplyThemeTest, RestorePutsSameNamedImagesBackIntoTheirOwnFolders) {
    device.WriteFile(LIVE, TWO_BACKGROUNDS);
    device.WriteFile(CARD_BG, "card bg");
    BackupTheme(true);
    // Both files get the same bytes, so neither can pass the checks below unless it was really
    // restored. A backup that kept images by file name alone could hold only one of the two
    // hh_bg.png.
    device.WriteFile(L"\\Windows\\hh_bg.png", "changed");
    device.WriteFile(CARD_BG, "changed");

    RestoreTheme();

    EXPECT_EQ(device.ReadFile(L"\\Windows\\hh_bg.png"), "installed bg");
    EXPECT_EQ(device.ReadFile(CARD_BG), "card bg");
}

// An entry named by a listed file's whole path, in any spelling the device reads as it, goes
// over that file; any other goes over the first listed file of its file name.
TEST_F(ApplyThemeTest, AnEntryNamedByAListedPathGoesThereAndAnyOtherByItsFileName) {
    device.WriteFile(LIVE, TWO_BACKGROUNDS);
    const struct {
        std::string entry;
        std::wstring changed;
    } cases[] = {
        {"Storage Card/Skin/hh_bg.png", CARD_BG},
        {"/STORAGE CARD/skin/HH_BG.PNG", CARD_BG},
        {"Storage Card\\Skin\\hh_bg.png", CARD_BG},
        {"Storage Card//Skin/hh_bg.png", CARD_BG},
        {"Windows/hh_bg.png", L"\\Windows\\hh_bg.png"},
        {"Skin/hh_bg.png", L"\\Windows\\hh_bg.png"},
        {"Other/Storage Card/Skin/hh_bg.png", L"\\Windows\\hh_bg.png"},
        {"hh_bg.png", L"\\Windows\\hh_bg.png"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // Both files are reset for each case, and exactly one of them may hold "theme bg"
        // afterwards. "Other/Storage Card/Skin/hh_bg.png" ends in a listed path but is not that
        // path, so it falls back to the file name and goes to the first listed file, the one in
        // \Windows.
        device.WriteFile(L"\\Windows\\hh_bg.png", "installed bg");
        device.WriteFile(CARD_BG, "card bg");
        WriteArchive(L"\\theme.zip", {{c.entry, "theme bg"}});
        ApplyTheme(L"\\theme.zip", L"Case");
        EXPECT_EQ(device.ReadFile(L"\\Windows\\hh_bg.png"),
                  c.changed == CARD_BG ? "installed bg" : "theme bg");
        EXPECT_EQ(device.ReadFile(CARD_BG), c.changed == CARD_BG ? "theme bg" : "card bg");
    }
}

TEST_F(ApplyThemeTest, TheLaterOfTwoEntriesWithOneFileNameWins) {
    // The settings list no image at all, yet the installed hh_clock.png is replaced: an hh_ image
    // in the Windows folder need not be listed to be known.
    device.WriteFile(LIVE, "<HTCHome/>");
    WriteArchive(L"\\theme.zip", {{"a/hh_clock.png", "first"}, {"b/hh_clock.png", "second"}});
    ApplyTheme(L"\\theme.zip", L"Twice");
    EXPECT_EQ(device.ReadFile(L"\\Windows\\hh_clock.png"), "second");
}

// A theme that cannot be applied whole is not applied at all: every file stays byte for byte,
// the registry with the Today items included, no temporary file is left, and the user is told.
TEST_F(ApplyThemeTest, AnApplyThatCannotFinishChangesNothingAndSaysWhy) {
    const std::wstring noSpace = L"Unable to apply the theme: not enough storage space.";
    const std::wstring damaged = L"Unable to apply the theme: the theme file is damaged.";
    device.WriteFile(LIVE, SettingsWithLayout("10,10", "mine", {"hh_clock.png", "hh_wall.png"}));
    device.WriteFile(L"\\Windows\\hh_wall.png", BinaryImage(1));
    device.WriteFile(ACTIVE_THEME, SettingsWithLayout("5,5", "earlier theme"));
    BackupTheme(true);
    // An apply writes over read-only images, so a failed one must also leave this attribute as it
    // was. The snapshots hold only bytes, hence the separate IsReadOnly check below.
    device.SetReadOnly(L"\\Windows\\hh_clock.png", true);
    const std::vector<ZipEntry> theme = {{"HTCHomeSettings.xml", SettingsWithLayout("20,30", "t")},
                                         {"hh_clock.png", "night clock"},
                                         {"Night.tsk", "scheme"},
                                         {"hh_wall.png", BinaryImage(2)}};
    WriteArchive(L"\\full.zip", theme);
    WriteArchive(L"\\damaged.zip", theme);
    // The damage sits in the last entry, behind three that are intact. Writing entries to their
    // places while reading the archive would already have changed the clock, the scheme and the
    // active-theme file.
    CorruptEntryData(device.Host(L"\\damaged.zip"), "hh_wall.png");
    const struct {
        const char* what;
        // RestoreTheme reports success as a bool; mapping it to 0 and -1 lets the three cases
        // share one check.
        std::function<int()> apply;
        off_t fileSizeLimit; // 0: none
        std::wstring told;
    } cases[] = {
        {"damaged entry", [] { return ApplyTheme(L"\\damaged.zip", L"Damaged"); }, 0, damaged},
        {"full storage", [] { return ApplyTheme(L"\\full.zip", L"Full"); }, 100 * 1024, noSpace},
        {"restore on full storage", [] { return RestoreTheme() ? 0 : -1; }, 100 * 1024, noSpace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto before = DeviceFiles(true);
        // The result and the boxes shown are judged inside the lambda, so that one bool carries
        // both out of the run under the limit, where 1 means true. Exactly one box with the
        // expected text is required; a second one fails the case.
        auto run = [&] {
            RecordedBoxes boxes;
            const int result = c.apply();
            return result == -1 && boxes.texts == std::vector<std::wstring>{c.told};
        };
        EXPECT_TRUE(c.fileSizeLimit ? RunWithFileSizeLimit(c.fileSizeLimit, run) == 1 : run());
        EXPECT_EQ(DeviceFiles(true), before);
        EXPECT_TRUE(device.IsReadOnly(L"\\Windows\\hh_clock.png"));
        EXPECT_EQ(TemporaryFilesOnTheDevice(), std::vector<std::string>{});
    }
}

// A folder the apply writes to is a link that leads out of the device: the active-theme file's
// or a scheme's. Nothing is written anywhere, and the box names that cause rather than a
// storage that is not full.
TEST_F(ApplyThemeTest, AFolderOutsideTheDeviceIsNamedAsTheCause) {
    const fs::path outside = device.root().string() + "-outside";
    const struct {
        std::wstring folder;
        const char* entry;
    } cases[] = {
        {INSTALL_FOLDER, "HTCHomeSettings.xml"},
        {L"\\Windows", "Night.tsk"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // In the first case hh_bg.png would go to the real Windows folder, which could be written.
        // It must stay as it is all the same, because one unusable folder stops the whole apply.
        WriteArchive(L"\\theme.zip", {{c.entry, "theme file"}, {"hh_bg.png", "theme bg"}});
        // The folder moves out with its contents and a link takes its place, so its files can
        // still be read under their device paths and only its real location has changed.
        fs::rename(device.Host(c.folder), outside);
        fs::create_directory_symlink(outside, device.Host(c.folder));
        const auto before = DeviceFiles(true);
        // DeviceFiles does not look behind the linked folder, so its entries are counted here; a
        // temporary or a new file left there would raise the count.
        const auto outsideBefore = std::distance(fs::directory_iterator(outside), {});
        RecordedBoxes boxes;
        EXPECT_EQ(ApplyTheme(L"\\theme.zip", L"Outside"), -1);
        EXPECT_EQ(
            boxes.texts,
            std::vector<std::wstring>{
                L"Unable to apply the theme: a folder it writes to lies outside the device."});
        EXPECT_EQ(DeviceFiles(true), before);
        EXPECT_EQ(std::distance(fs::directory_iterator(outside), {}), outsideBefore);
        // Removes the link itself, not the folder it leads to. It has to go first, because a
        // folder cannot be renamed onto a link.
        fs::remove(device.Host(c.folder));
        fs::rename(outside, device.Host(c.folder));
    }
}

// A run killed while it staged leaves its temporaries; the next start removes them wherever
// an apply or a backup writes, and nothing else.
TEST_F(ApplyThemeTest, TheNextStartRemovesTheTemporariesOfAKilledRun) {
    // Lists an image in \Storage Card\Skin, a folder the fixed Windows and install folders do not
    // cover; its temporaries are expected to go as well.
    device.WriteFile(LIVE, TWO_BACKGROUNDS);
    // A child that exits at once yields a process number that no longer runs. waitpid is needed
    // for that: until the child is reaped, its number still counts as an existing process. _exit
    // leaves without running the exit handlers copied from the test program.
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    waitpid(ended, nullptr, 0);
    const std::string left = ".ce-tmp-" + std::to_string(ended) + "-00000000000000ff";
    // Carries the number of this very process, which is running, so its file may still be in use
    // and must survive. The two names differ in nothing but the process number.
    const std::string running = ".ce-tmp-" + std::to_string(getpid()) + "-00000000000000ff";
    for (const std::wstring& folder :
         {std::wstring(L"\\Windows"), std::wstring(L"\\Storage Card\\Skin"), INSTALL_FOLDER,
          THEMES}) {
        device.WriteFile(folder + L"\\" + ce::FromUtf8Text(left), "half an image");
        device.WriteFile(folder + L"\\" + ce::FromUtf8Text(running), "being written");
    }
    RecoverAfterInterruptedRun();
    EXPECT_EQ(TemporaryFilesOnTheDevice(),
              (std::vector<std::string>{"Program Files/V2DC/" + running,
                                        "Program Files/V2DC/Themes/" + running,
                                        "Storage Card/Skin/" + running, "Windows/" + running}));
    EXPECT_EQ(device.ReadFile(L"\\Windows\\hh_bg.png"), "installed bg");
}

// An installed image keeps its read-only attribute whatever the entry stored; a new one takes
// the entry's.
TEST_F(ApplyThemeTest, ReplacedImagesKeepTheirAttributes) {
    // The ImageList has no path, and the image is then taken to lie in \Windows. Being listed
    // makes it known even when it is not installed, as in the last two cases.
    device.WriteFile(LIVE,
                     "<HTCHome><ImageList><Image name=\"hh_new.png\"/></ImageList></HTCHome>");
    struct Case {
        bool installed;
        bool installedReadOnly;
        bool entryReadOnly;
        bool expectedReadOnly;
    } cases[] = {
        {true, false, false, false}, {true, true, false, true},  {true, false, true, false},
        {true, true, true, true},    {false, false, true, true}, {false, false, false, false},
    };
    const std::wstring image = L"\\Windows\\hh_new.png";
    for (const Case& c : cases) {
        if (c.installed) {
            device.WriteFile(image, "installed");
            device.SetReadOnly(image, c.installedReadOnly);
        }
        // The last field holds the attributes stored with the entry, with 1 for read-only. For an
        // installed read-only image and a plain entry the file ends up with the theme's bytes and
        // still read-only; for a plain image and a read-only entry it stays writable.
        WriteArchive(L"\\theme.zip", {{"hh_new.png", "theme", true, 0, c.entryReadOnly ? 1u : 0u}});
        ApplyTheme(L"\\theme.zip", L"Theme");
        EXPECT_EQ(device.ReadFile(image), "theme");
        EXPECT_EQ(device.IsReadOnly(image), c.expectedReadOnly)
            << c.installed << c.installedReadOnly << c.entryReadOnly;
        device.SetReadOnly(image, false);
        fs::remove(device.Host(image));
    }
}

// The active-theme file of the last apply goes, even read-only as a backup may have left it,
// and a theme without settings takes its positions from the settings backup.
TEST_F(ApplyThemeTest, AThemeWithoutSettingsDropsTheActiveThemeFile) {
    // Three positions are in play: "10,10" live, "20,30" in the old active-theme file and "1,1" in
    // the backup. Only the last may reach the live settings, while the title remains "mine".
    device.WriteFile(LIVE, SettingsWithLayout("10,10", "mine"));
    device.WriteFile(ACTIVE_THEME, SettingsWithLayout("20,30", "theirs"));
    device.SetReadOnly(ACTIVE_THEME, true);
    WriteArchive(L"\\theme.zip", {{"hh_clock.png", "theme clock"}});

    ApplyTheme(L"\\theme.zip", L"Plain");

    EXPECT_FALSE(device.Exists(ACTIVE_THEME));
    ExpectLayout("1,1", "mine");
    EXPECT_EQ(device.ReadFile(BACKUP), SettingsWithLayout("1,1", "backup"));
}

TEST_F(ApplyThemeTest, AMissingArchiveDoesNothing) {
    device.WriteFile(LIVE, SettingsWithLayout("10,10", "mine"));
    auto before = DeviceFiles();
    // A missing archive and an unknown theme name both return 0, not the -1 of an apply that
    // failed. RestoreTheme has no backed-up theme to work from here, since BackupTheme was not
    // called.
    EXPECT_EQ(ApplyTheme(L"\\Storage Card\\gone.zip", L"Gone"), 0);
    EXPECT_EQ(ApplyThemeByName(L"Not listed"), 0);
    RestoreTheme();
    EXPECT_EQ(DeviceFiles(), before);
    // The live settings and the registry are left out of the snapshot above, so they are checked
    // on their own. Calendar at 1 shows that the items were not even switched off.
    EXPECT_EQ(device.ReadFile(LIVE), SettingsWithLayout("10,10", "mine"));
    EXPECT_EQ(TodayItemEnabled(L"Calendar"), 1u);
}

// A theme can only change the look: a layout value that names a file is not carried into the
// settings, and a listed file outside the look is never written, so applying it twice (the
// second apply lists what the first carried over) keeps the registry and a program file.
TEST_F(ApplyThemeTest, AHostileThemeChangesOnlyTheLook) {
    const std::wstring program = L"\\Program Files\\Kerbstall\\Kerbstall";
    const std::string liveSettings =
        "<HTCHome><WidgetProperty><HomeWidget>"
        "<P name=\"IDHOMEWG_WIDGET_RECT\" value=\"0,24,240,284\"/>"
        "<P name=\"IDHOMEWG_CLOCKBTN_POS\" value=\"10,10\"/>"
        "</HomeWidget></WidgetProperty>"
        "<ImageList><Image name=\"hh_clock.png\"/></ImageList></HTCHome>";
    // In "\\hh_\\..\\registry.reg" the ".." cancels "hh_" and leaves \registry.reg at the device
    // root, so a test for "hh_" in the text alone would let the value through. The entry beside
    // each value has the file name that the value ends in.
    const struct {
        const char* value;
        const char* entry;
    } themes[] = {
        {"\\hh_\\..\\registry.reg", "registry.reg"},
        {"\\hh_\\..\\Program Files\\Kerbstall\\Kerbstall", "Kerbstall"},
    };
    for (const auto& theme : themes) {
        SCOPED_TRACE(theme.value);
        device.WriteRegistry(TODAY_ITEMS);
        device.WriteFile(program, "#!/bin/sh\necho game\n");
        // The mode is set so that a file replaced with the same bytes but default permissions
        // would still be noticed below.
        fs::permissions(device.Host(program), fs::perms(0755));
        device.WriteFile(LIVE, liveSettings);
        device.WriteFile(L"\\Windows\\hh_clock.png", "installed clock");
        const std::string settings = std::string("<HTCHome><WidgetProperty><HomeWidget>"
                                                 "<P name=\"IDHOMEWG_WIDGET_RECT\" value=\"") +
                                     theme.value +
                                     "\"/><P name=\"IDHOMEWG_CLOCKBTN_POS\" value=\"20,30\"/>"
                                     "</HomeWidget></WidgetProperty></HTCHome>";
        WriteArchive(L"\\hostile.zip", {{"HTCHomeSettings.xml", settings},
                                        {"hh_clock.png", "theme clock"},
                                        {theme.entry, "#!/bin/sh\necho theme\n"}});
        for (int apply = 0; apply < 2; ++apply)
            EXPECT_EQ(ApplyTheme(L"\\hostile.zip", L"Hostile"), 0);

        // The registry holds every key: the run switched the Today items off and sets them back.
        EXPECT_EQ(TodayItemEnabled(L"Calendar"), 0u);
        RefreshTodayOnExit();
        EXPECT_EQ(TodayItemEnabled(L"Calendar"), 1u);
        EXPECT_EQ(TodayItemEnabled(L"Tasks"), 1u);
        EXPECT_EQ(device.ReadFile(program), "#!/bin/sh\necho game\n");
        EXPECT_EQ(fs::status(device.Host(program)).permissions(), fs::perms(0755));
        // The rectangle keeps the live value, while the clock position from the same widget of the
        // same theme is carried over: refusing one value does not stop the others.
        EXPECT_EQ(PropertyValue(LIVE, "HomeWidget", "IDHOMEWG_WIDGET_RECT"), "0,24,240,284");
        EXPECT_EQ(PropertyValue(LIVE, "HomeWidget", "IDHOMEWG_CLOCKBTN_POS"), "20,30");
        EXPECT_EQ(device.ReadFile(L"\\Windows\\hh_clock.png"), "theme clock");
        // A fresh g_engine makes the next theme start like a new run. The progress dialog setting
        // and the install directory are then set again, before anything else uses the engine.
        g_engine = EngineState();
        SetShowProgressDialog(false);
        SetInstallDirectory(INSTALL_FOLDER);
    }
}

// Whatever the settings file holds already (an older program may have carried any text into
// it), a listed file is written over only when it is an hh_ image that stays in its folder.
TEST_F(ApplyThemeTest, OnlyListedImagesThatStayInTheirFolderAreWrittenOver) {
    device.WriteFile(L"\\Program Files\\Kerbstall\\Kerbstall", "program");
    device.WriteFile(L"\\Windows\\hh_dir\\notes.txt", "notes");
    // The link has the name of an image in \Windows, but its target is the registry one folder up.
    // The name alone would pass; where it leads does not.
    fs::create_symlink("../registry.reg", device.Host(L"\\Windows\\hh_link.png"));
    // In "\\Windows\\hh_\\..\\..\\registry.reg" the first ".." cancels "hh_" and the second
    // "Windows", which again leaves \registry.reg. "\\Windows\\.\\hh_clock.png" does reach an
    // installed image, but the spelling with "." is refused as well, and the entry then goes
    // nowhere.
    const struct {
        const char* listed;
        const char* entry;
        const wchar_t* kept; // the file the listed value would reach
    } cases[] = {
        {"\\hh_\\..\\registry.reg", "registry.reg", L"\\registry.reg"},
        {"\\Windows\\hh_\\..\\..\\registry.reg", "registry.reg", L"\\registry.reg"},
        {"\\Windows\\.\\hh_clock.png", "hh_clock.png", L"\\Windows\\hh_clock.png"},
        {"\\hh_\\..\\Program Files\\Kerbstall\\Kerbstall", "Kerbstall",
         L"\\Program Files\\Kerbstall\\Kerbstall"},
        {"\\Windows\\hh_dir\\notes.txt", "notes.txt", L"\\Windows\\hh_dir\\notes.txt"},
        {"\\Windows/hh_dir/../../registry.reg", "registry.reg", L"\\registry.reg"},
        {"\\Windows\\hh_link.png", "hh_link.png", L"\\registry.reg"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listed);
        device.WriteFile(LIVE, std::string("<HTCHome><WidgetProperty><HomeWidget><P value=\"") +
                                   c.listed + "\"/></HomeWidget></WidgetProperty></HTCHome>");
        device.WriteRegistry(TODAY_ITEMS);
        const std::string before = device.ReadFile(c.kept);
        WriteArchive(L"\\theme.zip", {{c.entry, "theme bytes"}, {"hh_bg.png", "theme bg"}});
        EXPECT_EQ(ApplyTheme(L"\\theme.zip", L"Case"), 0);
        // The run rewrites the registry when it switches the items off, so its bytes cannot be
        // compared. Reading 0 shows that the item's key is still there; a registry overwritten
        // with the theme's bytes would give 99.
        if (std::wstring(c.kept) == L"\\registry.reg")
            EXPECT_EQ(TodayItemEnabled(L"Tasks"), 0u); // switched off by the run, not replaced
        else
            EXPECT_EQ(device.ReadFile(c.kept), before);
        EXPECT_NE(device.ReadFile(c.kept), "theme bytes");
        // Shows that the apply really ran and wrote its other entry. Without this check an apply
        // that did nothing would pass the case.
        EXPECT_EQ(device.ReadFile(L"\\Windows\\hh_bg.png"), "theme bg");
        device.WriteFile(L"\\Windows\\hh_bg.png", "installed bg");
        RefreshTodayOnExit();
        g_engine = EngineState();
        SetShowProgressDialog(false);
        SetInstallDirectory(INSTALL_FOLDER);
    }
    // The registry checks catch a write through the link; this one catches a write that puts a
    // plain file in the link's place.
    EXPECT_TRUE(fs::is_symlink(device.Host(L"\\Windows\\hh_link.png")));
}

} // namespace
