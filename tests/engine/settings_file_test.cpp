/*
 * Checks how settings documents are loaded, changed and saved, both through SettingsDocument
 * directly and through the two engine writers built for home items and widget layout. A typical
 * case writes raw bytes to the working file, lets the code under test load and save them, then
 * compares the bytes on the device. SettingsDocument is used in a fixed order: Load has to succeed
 * before the tree or its attributes are read, and changes reach the file with Save. Further cases
 * cover files that must be refused: broken, missing or nested too deeply.
 */
#include "tests/engine/engine_fixture.h"

#include "engine/home_items.h"
#include "engine/settings_file.h"
#include "engine/theme_archive.h"
#include "engine/widget_layout.h"

#include <fstream>
#include <functional>
#include <iterator>

namespace {

using SettingsFile = EngineTest;

// Writers that find nothing to change in the documents below.
struct Writer {
    const char* name;
    // The path is the one parameter, so writers whose second arguments differ in type can run in
    // the same loop; the lambdas supply those arguments.
    std::function<void(const std::wstring&)> write;
};
const Writer WRITERS[] = {
    {"home items", [](const std::wstring& path) { WriteHomeItems(path, HomeItemFlags{}); }},
    {"widget layout", [](const std::wstring& path) { ApplyWidgetLayout(path, {}); }},
};

// The first document has a UTF-8 signature, a comment, uneven spacing and single quotes; the
// second has no HTCHome at all. Neither may lose content, though both come back in TinyXML's own
// layout.
TEST_F(SettingsFile, UnchangedDocumentIsSavedAsTinyXmlPrintsIt) {
    const std::string documents[] = {
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        "<!-- the user's own note -->\n"
        "<HTCHome   zeta=\"1\" alpha='2'>\n"
        "  <Tabs><Home enable=\"1\" order=\"0\"/></Tabs>\n"
        "  <WidgetProperty><HomeWidget><P value=\"5,5\" name=\"IDHOME_POS\"/></HomeWidget>"
        "</WidgetProperty>\n"
        "</HTCHome>",
        "<?xml version=\"1.0\"?><Other b=\"2\" a=\"1\"><x/></Other>",
    };
    for (const Writer& writer : WRITERS)
        for (const std::string& xml : documents) {
            SCOPED_TRACE(writer.name);
            device.WriteFile(WORKING, xml);
            writer.write(WORKING);
            std::string saved = device.ReadFile(WORKING);
            EXPECT_EQ(saved, AsTinyXmlPrintsIt(xml));
            EXPECT_NE(saved, xml); // it was saved, not left alone
            // rfind from position 0 can match only at the start, so it answers "starts with". The
            // signature has to survive in the first document and must not be added to the second.
            EXPECT_EQ(saved.rfind("\xEF\xBB\xBF", 0) == 0, xml.rfind("\xEF\xBB\xBF", 0) == 0);
        }
}

TEST_F(SettingsFile, UnparsableOrMissingFileIsNotWritten) {
    // The text stops inside the P tag, leaving that tag and its three parents open, as a file cut
    // off in mid-write would.
    const std::string broken = "<HTCHome><WidgetProperty><HomeWidget>\n  <P name=\"A_POS\"";
    for (const Writer& writer : WRITERS) {
        SCOPED_TRACE(writer.name);
        device.WriteFile(WORKING, broken);
        writer.write(WORKING);
        EXPECT_EQ(device.ReadFile(WORKING), broken);
        device.WriteFile(WORKING, "");
        writer.write(WORKING);
        EXPECT_EQ(device.ReadFile(WORKING), "");
        // A failed load must not end in a save, which would create a file where there was none.
        writer.write(INSTALL_FOLDER + L"\\missing.xml");
        EXPECT_FALSE(device.Exists(INSTALL_FOLDER + L"\\missing.xml"));
    }
}

// TinyXML prints a declaration's values between double quotes as they stand.
TEST_F(SettingsFile, ADeclarationValueHoldingAQuoteSavesAsAFileThatReadsTheSame) {
    // In the first document the version decodes to 1.0"><Other/>". Printed unchanged between
    // double quotes, it would end at the inner quote, and Other would turn into an element ahead
    // of HTCHome. The others try single-quoted values, a second declaration and a declaration
    // inside the root.
    const std::string documents[] = {
        "<?xml version=\"1.0&quot;><Other/>&quot;\"?>\n<HTCHome><Tabs/></HTCHome>",
        "<?xml version='1.0\"><Other/>' encoding='x\"y'?>\n<HTCHome><Tabs/></HTCHome>",
        "<?xml version=\"1.0\"?><?xml version=\"1&quot;><Other/>&quot;\"?>\n"
        "<HTCHome><Tabs/></HTCHome>",
        "<HTCHome><?xml version='1\"><Other/>'?><Tabs/></HTCHome>",
    };
    for (const std::string& xml : documents) {
        SCOPED_TRACE(xml);
        device.WriteFile(WORKING, xml);
        WriteHomeItems(WORKING, HomeItemFlags{});
        const std::string saved = device.ReadFile(WORKING);
        // Loading and saving the saved file once more must give the same bytes; a value that had
        // broken out of its quotes would be parsed as something else.
        SettingsDocument again(WORKING);
        ASSERT_TRUE(again.Load());
        ASSERT_TRUE(again.Save());
        EXPECT_EQ(device.ReadFile(WORKING), saved);
    }
}

TEST_F(SettingsFile, WritersChangeEveryHTCHomeAndWidgetProperty) {
    const std::string home = "<HomeWidget><P name=\"LINE1_POS\" value=\"2,2\"/></HomeWidget>";
    // Two WidgetProperty sections in the first HTCHome and one in the second make three positions
    // to change. A writer that stopped at the first match would leave some at 2,2.
    const std::string xml = "<HTCHome><WidgetProperty>" + home +
                            "</WidgetProperty><WidgetProperty>" + home +
                            "</WidgetProperty></HTCHome><HTCHome><WidgetProperty>" + home +
                            "</WidgetProperty></HTCHome>";
    WidgetLayoutTables tables;
    // Table 0 belongs to HomeWidget, the widget that FindWidgetOfElementName numbers 0.
    tables[0] = {{L"LINE1_POS", L"-1,-1"}};
    // The default HomeItemFlags do change LINE1_POS, from 2,2 to -1,-1, while IDHOME_POS in the
    // unchanged documents above kept its 5,5. Documents meant to stay unchanged must avoid names
    // the flags govern.
    const Writer writers[] = {
        {"home items", [](const std::wstring& path) { WriteHomeItems(path, HomeItemFlags{}); }},
        {"widget layout", [&](const std::wstring& path) { ApplyWidgetLayout(path, tables); }},
    };
    for (const Writer& writer : writers) {
        SCOPED_TRACE(writer.name);
        device.WriteFile(WORKING, xml);
        writer.write(WORKING);
        std::string saved = device.ReadFile(WORKING);
        size_t hidden = 0;
        for (size_t at = saved.find("value=\"-1,-1\""); at != std::string::npos;
             at = saved.find("value=\"-1,-1\"", at + 1))
            ++hidden;
        EXPECT_EQ(hidden, 3u);
        EXPECT_EQ(saved.find("2,2"), std::string::npos);
    }
}

// The two characters tell the encodings apart: in Windows-1252 they are the bytes E9 and 80, in
// UTF-8 they take two and three bytes. The euro sign also separates Windows-1252 from Latin-1,
// where 80 is a control character. A signature alone is enough to select UTF-8.
TEST_F(SettingsFile, TextCrossesInTheDocumentsEncoding) {
    struct Case {
        const char* name;
        std::string head;
        std::string written; // L"\u00e9\u20ac" as the document holds it
    } cases[] = {
        {"no declaration", "", "\xE9\x80"},
        {"declaration without encoding", "<?xml version=\"1.0\"?>", "\xE9\x80"},
        {"declared windows-1252", "<?xml version=\"1.0\" encoding=\"windows-1252\"?>", "\xE9\x80"},
        {"declared UTF-8", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>", "\xC3\xA9\xE2\x82\xAC"},
        {"UTF-8 signature", "\xEF\xBB\xBF", "\xC3\xA9\xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.WriteFile(WORKING, c.head + "<HTCHome v=\"" + c.written + "\"/>");
        SettingsDocument document(WORKING);
        ASSERT_TRUE(document.Load());
        TiXmlElement& home = *document.xml().FirstChildElement("HTCHome");
        EXPECT_EQ(document.AttributeOf(home, "v"), L"\u00e9\u20ac");
        EXPECT_EQ(document.AttributeOf(home, "missing"), L"");
        // Writing a new attribute tests the way out as well; v alone could pass by keeping its
        // original bytes.
        document.SetAttributeOf(home, "w", L"\u00e9\u20ac");
        ASSERT_TRUE(document.Save());
        EXPECT_NE(device.ReadFile(WORKING).find("w=\"" + c.written + "\""), std::string::npos);
    }
}

// Reads in binary so that no byte is converted. A file that cannot be opened yields an empty
// string, which the callers' assertions then catch.
std::string InputFile(const char* name) {
    std::ifstream in(std::string(SETTINGS_INPUTS_DIR) + "/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string Repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i)
        all += text;
    return all;
}

// A document nested deeper than the parser can bear is refused before it sees it; how deep
// it nests is counted as the parser reads it, so that nothing it takes for text or an
// attribute value hides or closes an element.
TEST_F(SettingsFile, ADocumentNestedTooDeeplyDoesNotLoad) {
    // levels counts the elements below the root: nested(2, "<a>") gives
    // <HTCHome><a><a></a></a></HTCHome>.
    auto nested = [](int levels, const std::string& open, const std::string& inner = "") {
        return "<HTCHome>" + Repeated(open, levels) + inner + Repeated("</a>", levels) +
               "</HTCHome>";
    };
    // The limit lies between 255 and 256 levels below the root. The 300-level cases hide the depth
    // from a naive count: end tags in attribute values would seem to close the elements, and the
    // comment opened in the declaration would seem to run to the --> at the very end. Conversely,
    // 300 tags in a comment or CDATA are text and add no depth, and neither do 10,000 siblings.
    struct Case {
        const char* name;
        std::string xml;
        bool loads;
    } cases[] = {
        {"255 levels below the root", nested(255, "<a>"), true},
        {"256 levels below the root", nested(256, "<a>"), false},
        {"37,000 levels", nested(37000, "<a>"), false},
        {"10,000 elements side by side",
         "<HTCHome>" + Repeated("<a b=\"1\"/>", 10000) + "</HTCHome>", true},
        {"end tags inside attribute values", nested(300, "<a x=\"</a></a>\" y='/>'>"), false},
        {"end tags in unquoted attribute values", nested(300, "<a x=</a>"), false},
        {"elements inside a comment", "<HTCHome><!--" + Repeated("<a>", 300) + "--></HTCHome>",
         true},
        {"elements inside CDATA", "<HTCHome><![CDATA[" + Repeated("<a>", 300) + "]]></HTCHome>",
         true},
        {"a comment opened in a declaration's value",
         "<?xml version=\"<!--\" ?>" + nested(300, "<a>") + "<!-- -->", false},
        {"end tags before the root", Repeated("</a>", 300) + nested(255, "<a>"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.WriteFile(WORKING, c.xml);
        SettingsDocument document(WORKING);
        EXPECT_EQ(document.Load(), c.loads);
    }
}

// The theme whose settings file nested 37,000 levels deep overflowed the stack when its
// layout was read: now it reads as a theme without layout.
TEST_F(SettingsFile, TheDeeplyNestedThemeReadsAsOneWithoutLayout) {
    device.WriteFile(L"\\deep.zip", InputFile("deep-nesting-theme.zip"));
    ArchiveReading archive(L"\\deep.zip");
    ASSERT_EQ(archive.count(), 1);
    // The archive's one entry is unpacked to the place from which CollectWidgetLayout reads below.
    ASSERT_EQ(archive.Extract(0, ACTIVE_THEME), ce::ARCHIVE_OK);
    WidgetLayoutTables tables;
    CollectWidgetLayout(ACTIVE_THEME, tables);
    for (const PropertyList& list : tables)
        EXPECT_TRUE(list.empty());
}

// A file that says UTF-8 but holds a byte that is not: read byte for byte as Windows-1252, so
// the element after the byte stays and the byte is written back as it was.
TEST_F(SettingsFile, AFileThatSaysUtf8ButIsNotIsReadAsWindows1252) {
    const std::string stray = InputFile("stray-byte-in-utf8.xml");
    // Makes sure the input still holds the byte in the place that matters. E9 opens a three-byte
    // sequence in UTF-8, so a decoder trusting the declaration could swallow the line break and
    // the < after it, and People would no longer be an element.
    ASSERT_NE(stray.find("\xE9\n<People"), std::string::npos);
    device.WriteFile(WORKING, stray);
    SettingsDocument document(WORKING);
    ASSERT_TRUE(document.Load());
    std::vector<std::wstring> tabs;
    ForEachSection(document.xml(), "Tabs", [&](TiXmlElement& section) {
        ForEachChildElement(section,
                            [&](TiXmlElement& tab) { tabs.push_back(document.NameOf(tab)); });
    });
    // Three names in document order show that the elements before and after the stray byte were
    // all parsed.
    EXPECT_EQ(tabs, (std::vector<std::wstring>{L"Home", L"People", L"Mail"}));
    EXPECT_EQ(document.NameOf(*document.xml().RootElement()), L"HTCHome");
    ASSERT_TRUE(document.Save());
    std::string saved = device.ReadFile(WORKING);
    EXPECT_NE(saved.find("\xE9"), std::string::npos);
    EXPECT_NE(saved.find("<People enable=\"1\" />"), std::string::npos);
    EXPECT_NE(saved.find("<Mail enable=\"1\" />"), std::string::npos);
}

// The element name need only contain a widget's name, so the trailing 2 of MyLocationWidget2 does
// no harm and it gets 13, the last index of the 14 widgets. Letter case counts, and a part such as
// Widget matches nothing; both give -1.
TEST_F(SettingsFile, WidgetOfAnElementNameIsTheFirstContainedName) {
    struct Case {
        const wchar_t* element;
        int widget;
    } cases[] = {
        {L"HomeWidget", 0},
        {L"MyLocationWidget2", 13},
        {L"TabWidgetHomeWidget", 0},
        {L"homewidget", -1},
        {L"Widget", -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindWidgetOfElementName(c.element), c.widget) << c.element;
}

} // namespace
