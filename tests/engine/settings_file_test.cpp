#include "tests/engine/engine_fixture.h"

#include "engine/home_items.h"
#include "engine/settings_file.h"
#include "engine/widget_layout.h"

#include <functional>

namespace {

using SettingsFile = EngineTest;

// Writers that find nothing to change in the documents below.
struct Writer {
    const char* name;
    std::function<void(const std::wstring&)> write;
};
const Writer WRITERS[] = {
    {"home items", [](const std::wstring& path) { WriteHomeItems(path, HomeItemFlags{}); }},
    {"widget layout", [](const std::wstring& path) { ApplyWidgetLayout(path, {}); }},
};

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
            EXPECT_EQ(saved.rfind("\xEF\xBB\xBF", 0) == 0, xml.rfind("\xEF\xBB\xBF", 0) == 0);
        }
}

TEST_F(SettingsFile, UnparsableOrMissingFileIsNotWritten) {
    const std::string broken = "<HTCHome><WidgetProperty><HomeWidget>\n  <P name=\"A_POS\"";
    for (const Writer& writer : WRITERS) {
        SCOPED_TRACE(writer.name);
        device.WriteFile(WORKING, broken);
        writer.write(WORKING);
        EXPECT_EQ(device.ReadFile(WORKING), broken);
        device.WriteFile(WORKING, "");
        writer.write(WORKING);
        EXPECT_EQ(device.ReadFile(WORKING), "");
        writer.write(INSTALL_FOLDER + L"\\missing.xml");
        EXPECT_FALSE(device.Exists(INSTALL_FOLDER + L"\\missing.xml"));
    }
}

TEST_F(SettingsFile, WritersChangeEveryHTCHomeAndWidgetProperty) {
    const std::string home = "<HomeWidget><P name=\"LINE1_POS\" value=\"2,2\"/></HomeWidget>";
    const std::string xml = "<HTCHome><WidgetProperty>" + home +
                            "</WidgetProperty><WidgetProperty>" + home +
                            "</WidgetProperty></HTCHome><HTCHome><WidgetProperty>" + home +
                            "</WidgetProperty></HTCHome>";
    WidgetLayoutTables tables;
    tables[0] = {{L"LINE1_POS", L"-1,-1"}};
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
        document.SetAttributeOf(home, "w", L"\u00e9\u20ac");
        ASSERT_TRUE(document.Save());
        EXPECT_NE(device.ReadFile(WORKING).find("w=\"" + c.written + "\""), std::string::npos);
    }
}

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
