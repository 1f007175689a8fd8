#include "tests/engine/theme_fixture.h"

#include "engine/apply_theme.h"
#include "engine/theme_list.h"
#include "platform/text.h"

#include <algorithm>
#include <fstream>
#include <iterator>

namespace {

using ThemeList = ThemeTest;

const std::string ANY_THEME_ENTRY = "hh_clock.png";

std::string ToUtf8(const std::wstring& text) {
    return ce::ToUtf8Text(text);
}

std::string ListOf(const std::vector<std::string>& themeElements) {
    std::string xml = "<?xml version=\"1.0\" ?>\n<V2DC>";
    for (const std::string& theme : themeElements)
        xml += theme;
    return xml + "</V2DC>\n";
}

std::string ThemeElement(const std::string& name, const std::string& path,
                         const std::string& preview = "p.jpeg") {
    return "<Theme name=\"" + name + "\" path=\"" + path + "\" preview=\"" + preview + "\"/>";
}

TEST_F(ThemeList, FirstAddWritesTheListWithTheThemeAndItsNullPreview) {
    WriteArchive(L"\\Storage Card\\Blue.zip", {{ANY_THEME_ENTRY, "x"}});
    AddThemeToList(L"\\Storage Card\\Blue.zip");
    EXPECT_EQ(device.ReadFile(THEME_LIST),
              "<?xml version=\"1.0\" ?>\n<V2DC>\n"
              "    <Theme name=\"Blue\" path=\"\\Storage Card\\Blue.zip\" "
              "preview=\"\\Program Files\\V2DC\\Themes\\null.jpeg\" />\n</V2DC>\n");
}

// The name counts the listed names holding the base name, and goes on up past names that are
// taken (in any letter case) and past "null", whose preview would be the null preview.
TEST_F(ThemeList, NewThemesGetAFreeName) {
    struct Case {
        std::vector<std::string> listed;
        std::wstring archive;
        std::wstring expected;
    } cases[] = {
        {{}, L"Blue.zip", L"Blue"},
        {{"Blue", "Blue-1"}, L"Blue.zip", L"Blue-2"},
        {{"Blue-1"}, L"Blue.zip", L"Blue-2"},
        {{"Bluebird"}, L"Blue.zip", L"Blue-1"},
        {{"Blue", "Blue-2"}, L"Blue.zip", L"Blue-3"},
        {{"blue"}, L"Blue.zip", L"Blue-1"},
        {{}, L"null.zip", L"null-1"},
        {{}, L"NULL.v2dct", L"NULL-1"},
        {{}, L"My.Theme.v2dct", L"My"},
        {{}, L"nodot", L""},
        {{"A", "B"}, L"nodot", L"-2"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> elements;
        for (size_t i = 0; i < c.listed.size(); ++i)
            elements.push_back(ThemeElement(c.listed[i], "\\t" + std::to_string(i) + ".zip"));
        device.WriteFile(THEME_LIST, ListOf(elements));
        std::wstring archive = L"\\Storage Card\\" + c.archive;
        WriteArchive(archive, {{"preview.jpg", "picture"}});
        AddThemeToList(archive);
        EXPECT_EQ(GetThemePathByName(c.expected), archive) << ce::ToAnsiText(c.archive);
        EXPECT_EQ(GetThemePreviewByName(c.expected), THEMES + L"\\" + c.expected + L".jpeg");
    }
}

TEST_F(ThemeList, AnArchiveAlreadyListedInAnyLetterCaseChangesNothing) {
    std::string list = ListOf({ThemeElement("Blue", "\\Storage Card\\BLUE.ZIP")});
    device.WriteFile(THEME_LIST, list);
    WriteArchive(L"\\Storage Card\\Blue.zip", {{"preview.jpg", "picture"}});
    AddThemeToList(L"\\Storage Card\\Blue.zip");
    EXPECT_EQ(device.ReadFile(THEME_LIST), list);
    EXPECT_FALSE(device.Exists(THEMES + L"\\Blue.jpeg"));
}

TEST_F(ThemeList, ThePreviewIsTheLastPreviewEntryWhereverItLies) {
    WriteArchive(L"\\Blue.zip", {{"preview.jpg", "", true, 0, 0x10},
                                 {"images/preview.jpg", "first"},
                                 {"Preview.JPEG", "second"},
                                 {"preview.jpg/", ""},
                                 {"other/preview.png", "not a preview"}});
    AddThemeToList(L"\\Blue.zip");
    EXPECT_EQ(GetThemePreviewByName(L"Blue"), THEMES + L"\\Blue.jpeg");
    EXPECT_EQ(device.ReadFile(THEMES + L"\\Blue.jpeg"), "second");
}

TEST_F(ThemeList, AListWithoutARootGainsOne) {
    device.WriteFile(THEME_LIST, "<?xml version=\"1.0\" ?>\n<Other />\n");
    WriteArchive(L"\\Blue.zip", {{ANY_THEME_ENTRY, "x"}});
    AddThemeToList(L"\\Blue.zip");
    EXPECT_EQ(GetThemePathByName(L"Blue"), L"\\Blue.zip");
    EXPECT_NE(device.ReadFile(THEME_LIST).find("<Other />"), std::string::npos);
}

// A list that storage cut short keeps the themes written whole before the cut, for the
// look-ups and for later adds; one that cannot be read at all is started afresh by the next
// add, so it does not stay empty for good.
TEST_F(ThemeList, ATornListKeepsItsWholeThemesAndLaterAddsGoOn) {
    const std::string whole =
        "<?xml version=\"1.0\" ?>\n<V2DC>\n"
        "    <Theme name=\"Red\" path=\"\\Red.zip\" preview=\"r.jpeg\" />\n"
        "    <Theme name=\"Green\" path=\"\\Green.zip\" preview=\"g.jpeg\" />\n"
        "</V2DC>\n";
    struct Case {
        const char* name;
        std::string list;
        std::vector<std::wstring> keptThemes;
    } cases[] = {
        {"cut inside a theme", whole.substr(0, whole.find("\"\\Green")), {L"Red"}},
        {"cut inside the end tag", whole.substr(0, whole.size() - 4), {L"Red", L"Green"}},
        {"cut after the root's start tag", "<?xml version=\"1.0\" ?>\n<V2DC>\n    <The", {}},
        {"cut in the declaration", "<?xml vers", {}},
        {"not a list at all", "\x01\x02 no XML here", {}},
    };
    WriteArchive(L"\\Blue.zip", {{ANY_THEME_ENTRY, "x"}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.WriteFile(THEME_LIST, c.list);
        for (const std::wstring& theme : c.keptThemes)
            EXPECT_EQ(GetThemePathByName(theme), L"\\" + theme + L".zip");

        EXPECT_TRUE(AddThemeToList(L"\\Blue.zip"));
        std::vector<std::wstring> expected = c.keptThemes;
        expected.push_back(L"Blue");
        TiXmlDocument saved;
        ASSERT_TRUE(saved.Parse(device.ReadFile(THEME_LIST).c_str()));
        std::vector<std::wstring> listed;
        for (TiXmlElement* theme = saved.FirstChildElement("V2DC")->FirstChildElement("Theme");
             theme; theme = theme->NextSiblingElement("Theme"))
            listed.push_back(ce::FromAnsiText(theme->Attribute("name")));
        EXPECT_EQ(listed, expected);
    }
}

TEST_F(ThemeList, RemovalTakesTheFirstThemeOfExactlyThatName) {
    device.WriteFile(THEME_LIST,
                     ListOf({ThemeElement("Blue", "\\a.zip"), ThemeElement("Blue", "\\b.zip")}));
    RemoveThemeFromList(L"BLUE");
    EXPECT_EQ(GetThemePathByName(L"Blue"), L"\\a.zip");
    RemoveThemeFromList(L"Blue");
    EXPECT_EQ(GetThemePathByName(L"Blue"), L"\\b.zip");
}

TEST_F(ThemeList, LookUpsTakeTheFirstMatchOfTheLastRootThatHasOne) {
    device.WriteFile(THEME_LIST, "<V2DC>" + ThemeElement("Blue", "\\a.zip", "a.jpeg") +
                                     ThemeElement("Blue", "\\b.zip", "b.jpeg") + "</V2DC><V2DC>" +
                                     ThemeElement("Red", "\\r.zip", "") + "</V2DC><V2DC>" +
                                     ThemeElement("Blue", "\\c.zip", "c.jpeg") +
                                     ThemeElement("Blue", "\\d.zip", "d.jpeg") + "</V2DC>");
    EXPECT_EQ(GetThemePathByName(L"Blue"), L"\\c.zip");
    EXPECT_EQ(GetThemePreviewByName(L"Blue"), L"c.jpeg");
    EXPECT_EQ(GetThemePreviewByName(L"Red"), NULL_PREVIEW);
    EXPECT_EQ(GetThemePathByName(L"Green"), L"");
    EXPECT_EQ(GetThemePreviewByName(L"Green"), NULL_PREVIEW);
}

// Archives in the Themes folder join the list: regular files with a zip or v2dct extension.
TEST_F(ThemeList, NamesAreThoseOfListedThemesWhoseArchivesExist) {
    device.WriteFile(THEME_LIST, ListOf({ThemeElement("Gone", "\\gone.zip"),
                                         ThemeElement("Card", "\\Storage Card\\card.zip")}));
    WriteArchive(L"\\Storage Card\\card.zip", {{ANY_THEME_ENTRY, "x"}});
    for (const wchar_t* file :
         {L"\\Alpha.V2DCT", L"\\beta.Zip", L"\\zip", L"\\notes.txt", L"\\v2dct"})
        WriteArchive(THEMES + file, {{ANY_THEME_ENTRY, "x"}});
    device.MakeFolder(THEMES + L"\\folder.zip");

    std::vector<std::wstring> names;
    GetThemeNames(&names);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Card", L"Alpha", L"beta"}));
    GetThemeNames(nullptr);
    names.clear();
    GetThemeNames(&names);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Card", L"Alpha", L"beta"}))
        << "the folder's archives are registered once";
}

// One fill registers the folder's archives in one save, into the bytes that registering them
// one add at a time writes.
TEST_F(ThemeList, AFillWritesTheListAsAddingEachArchiveDoes) {
    const std::string listed = ListOf({ThemeElement("Blue", "\\Storage Card\\Blue.zip")});
    const std::vector<std::wstring> archives = {L"\\Blue.zip", L"\\Green.v2dct", L"\\Red.zip"};
    for (const std::wstring& archive : archives)
        WriteArchive(THEMES + archive,
                     {{ANY_THEME_ENTRY, "x"}, {"preview.jpg", "picture of" + ToUtf8(archive)}});

    device.WriteFile(THEME_LIST, listed);
    for (const std::wstring& archive : archives)
        AddThemeToList(THEMES + archive);
    const std::string addedOneByOne = device.ReadFile(THEME_LIST);

    device.WriteFile(THEME_LIST, listed);
    std::vector<std::wstring> names;
    GetThemeNames(&names);
    EXPECT_EQ(device.ReadFile(THEME_LIST), addedOneByOne);
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Blue-1", L"Green", L"Red"}));
    EXPECT_EQ(device.ReadFile(THEMES + L"\\Blue-1.jpeg"), "picture of\\Blue.zip");
}

// Host paths of device paths that hold names outside ASCII, which std::filesystem does not
// convert from wide text.
std::filesystem::path HostPathOf(const TempDevice& device, const std::wstring& devicePath) {
    std::string relative = ToUtf8(devicePath);
    std::replace(relative.begin(), relative.end(), '\\', '/');
    return device.root() / std::filesystem::u8path(relative.substr(1));
}

void WriteArchiveAt(const TempDevice& device, const std::wstring& devicePath,
                    const std::vector<ZipEntry>& entries) {
    std::filesystem::create_directories(HostPathOf(device, devicePath).parent_path());
    WriteZip(HostPathOf(device, devicePath), entries);
}

std::string ReadFileAt(const TempDevice& device, const std::wstring& devicePath) {
    std::ifstream in(HostPathOf(device, devicePath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Names and paths keep every character, the same archive in another spelling is the same
// theme, and every one of them can be previewed and applied.
TEST_F(ThemeList, EveryNameAndSpellingIsListedOnceAndApplies) {
    struct Case {
        const char* name;
        std::wstring file;     // where the archive lies
        std::wstring added;    // the spelling added from the Add command; empty: none
        std::wstring again;    // a second spelling of the same archive added after
        std::wstring expected; // the theme's name
    } cases[] = {
        {"Cyrillic", THEMES + L"\\Тема.zip", L"", L"", L"Тема"},
        {"CJK", L"\\Storage Card\\主题.v2dct", L"\\Storage Card\\主题.v2dct",
         L"\\storage card\\主题.V2DCT", L"主题"},
        {"emoji", THEMES + L"\\\U0001F3A8 Art.zip", L"", L"", L"\U0001F3A8 Art"},
        {"ampersand", L"\\Storage Card\\Rock & Roll.zip", L"\\Storage Card\\Rock & Roll.zip", L"",
         L"Rock & Roll"},
        {"double quotes", THEMES + L"\\Say \"Hi\".zip", L"", L"", L"Say \"Hi\""},
        {"question mark on the host", THEMES + L"\\Why?.zip", L"", L"", L"Why?"},
        {"star on the host", L"\\Storage Card\\Star*.zip", L"\\Storage Card\\Star*.zip", L"",
         L"Star*"},
        {"spelled with /", L"\\Storage Card\\sub\\fwd.zip", L"\\Storage Card/sub/fwd.zip",
         L"\\Storage Card\\sub\\fwd.zip", L"fwd"},
        {"doubled backslashes", L"\\Storage Card\\sub\\dbl.zip",
         L"\\Storage Card\\\\sub\\\\dbl.zip", L"/Storage Card/sub/dbl.zip", L"dbl"},
    };
    device.WriteFile(LIVE, "<HTCHome><ImageList><Image name=\"hh_clock.png\"/></ImageList>"
                           "</HTCHome>");
    device.WriteFile(L"\\Windows\\hh_clock.png", "installed clock");
    std::vector<std::wstring> expected;
    for (const Case& c : cases) {
        WriteArchiveAt(device, c.file,
                       {{"hh_clock.png", "clock of " + ToUtf8(c.expected)},
                        {"preview.jpg", "picture of " + ToUtf8(c.expected)}});
        for (const std::wstring& spelling : {c.added, c.again})
            if (!spelling.empty())
                EXPECT_TRUE(AddThemeToList(spelling)) << c.name;
        expected.push_back(c.expected);
    }
    // The Themes folder's archives join at the fill, after those added; the fill runs twice.
    std::vector<std::wstring> names;
    GetThemeNames(&names);
    names.clear();
    GetThemeNames(&names);
    std::vector<std::wstring> sortedNames = names, sortedExpected = expected;
    std::sort(sortedNames.begin(), sortedNames.end());
    std::sort(sortedExpected.begin(), sortedExpected.end());
    EXPECT_EQ(sortedNames, sortedExpected);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::wstring preview = THEMES + L"\\" + c.expected + L".jpeg";
        EXPECT_EQ(GetThemePreviewByName(c.expected), preview);
        EXPECT_EQ(ReadFileAt(device, preview), "picture of " + ToUtf8(c.expected));
        EXPECT_EQ(ApplyThemeByName(c.expected), 0);
        EXPECT_EQ(device.ReadFile(L"\\Windows\\hh_clock.png"), "clock of " + ToUtf8(c.expected));
    }
    EXPECT_NE(device.ReadFile(THEME_LIST).find("\xD0\xA2\xD0\xB5\xD0\xBC\xD0\xB0"),
              std::string::npos); // Тема in UTF-8
}

// A list written in the ANSI code page still reads, and keeps its text when it turns UTF-8.
TEST_F(ThemeList, AnOlderListInWindows1252StillReads) {
    device.WriteFile(THEME_LIST, "<?xml version=\"1.0\" ?>\n<V2DC>\n    <Theme name=\"Caf\xE9\" "
                                 "path=\"\\Caf\xE9.zip\" preview=\"p.jpeg\" />\n</V2DC>\n");
    EXPECT_EQ(GetThemePathByName(L"Caf\u00e9"), L"\\Caf\u00e9.zip");
    WriteArchiveAt(device, L"\\Тема.zip", {{ANY_THEME_ENTRY, "x"}});
    EXPECT_TRUE(AddThemeToList(L"\\Тема.zip"));
    EXPECT_EQ(GetThemePathByName(L"Caf\u00e9"), L"\\Caf\u00e9.zip");
    EXPECT_EQ(GetThemePathByName(L"Тема"), L"\\Тема.zip");
    EXPECT_EQ(device.ReadFile(THEME_LIST)
                  .rfind("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n"
                         "<V2DC>\n    <Theme name=\"Caf\xC3\xA9\"",
                         0),
              0u);
}

// The list is written in the ANSI code page with a plain declaration while every name and
// path fits it, and in UTF-8 only while one does not; either form reads back.
TEST_F(ThemeList, TheListIsInTheAnsiCodePageWhileEveryNameFitsIt) {
    const struct {
        std::wstring archive;
        std::string declaration;
        std::string name; // as the file holds it
    } cases[] = {
        {L"\\Storage Card\\Blue.zip", "<?xml version=\"1.0\" ?>\n", "Blue"},
        {L"\\Storage Card\\Caf\u00e9.zip", "<?xml version=\"1.0\" ?>\n", "Caf\xE9"},
        {L"\\Storage Card\\\u20acuro.zip", "<?xml version=\"1.0\" ?>\n", "\x80uro"},
        {L"\\Storage Card\\Тема.zip", "<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n",
         "\xD0\xA2\xD0\xB5\xD0\xBC\xD0\xB0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(device.Host(THEME_LIST));
        WriteArchiveAt(device, c.archive, {{ANY_THEME_ENTRY, "x"}});
        ASSERT_TRUE(AddThemeToList(c.archive));
        const std::string saved = device.ReadFile(THEME_LIST);
        EXPECT_EQ(saved.rfind(c.declaration + "<V2DC>\n    <Theme name=\"" + c.name + "\"", 0), 0u)
            << saved;
        const std::wstring name = GetFileBaseName(c.archive);
        EXPECT_EQ(GetThemePathByName(name), c.archive);
    }
    // The Cyrillic theme gone, the list is all Windows-1252 again.
    ASSERT_TRUE(AddThemeToList(L"\\Storage Card\\Caf\u00e9.zip"));
    ASSERT_TRUE(RemoveThemeFromList(L"Тема"));
    EXPECT_EQ(device.ReadFile(THEME_LIST)
                  .rfind("<?xml version=\"1.0\" ?>\n<V2DC>\n    <Theme "
                         "name=\"Caf\xE9\"",
                         0),
              0u);
    EXPECT_EQ(GetThemePathByName(L"Caf\u00e9"), L"\\Storage Card\\Caf\u00e9.zip");
}

// A list that cannot be read whole loses no theme: every whole entry is kept wherever it
// stands, and its bytes are kept beside it before it is written again.
TEST_F(ThemeList, AListWithAMalformedElementKeepsEveryWholeTheme) {
    const std::string damaged =
        "<?xml version=\"1.0\" ?>\n<V2DC>\n"
        "    <Theme name=\"Red\" path=\"\\Red.zip\" preview=\"r.jpeg\" />\n"
        "    <Theme name=\"Bad\" path=\"\\Bad.zip preview=\"b.jpeg\" />\n"
        "    <Theme name=\"Card\" path=\"\\Storage Card\\Card.zip\" preview=\"c.jpeg\" />\n"
        "</V2DC>\n";
    device.WriteFile(THEME_LIST, damaged);
    WriteArchive(L"\\Red.zip", {{ANY_THEME_ENTRY, "x"}});
    WriteArchive(L"\\Storage Card\\Card.zip", {{ANY_THEME_ENTRY, "x"}});
    WriteArchive(THEMES + L"\\New.zip", {{ANY_THEME_ENTRY, "x"}});

    std::vector<std::wstring> names;
    GetThemeNames(&names);

    EXPECT_EQ(names, (std::vector<std::wstring>{L"Red", L"Card", L"New"}));
    EXPECT_EQ(GetThemePathByName(L"Card"), L"\\Storage Card\\Card.zip");
    EXPECT_EQ(device.ReadFile(THEME_LIST + L".damaged"), damaged);
    // Read whole now, the list is written without touching the kept bytes again.
    device.WriteFile(THEME_LIST + L".damaged", "kept");
    ASSERT_TRUE(RemoveThemeFromList(L"New"));
    EXPECT_EQ(device.ReadFile(THEME_LIST + L".damaged"), "kept");
    EXPECT_EQ(GetThemePathByName(L"Card"), L"\\Storage Card\\Card.zip");
}

} // namespace
