/*
 * Collects the layout values of a theme file and applies them to a working copy, then checks which
 * properties changed and which kept their own value. The tables are all that passes from
 * CollectWidgetLayout to ApplyWidgetLayout, so every run starts with empty tables and collects
 * before it applies. The tests cover the matching of widgets and properties, themes that yield
 * nothing, and the text forms a value may have.
 */
#include "tests/engine/engine_fixture.h"

#include "engine/widget_layout.h"

namespace {

using WidgetLayout = EngineTest;

// The values lie in two WidgetProperty blocks, so collecting has to go on after the first.
// TAB_COLOR is neither a position nor a rectangle, and one P has no name, so neither may carry
// over.
const std::string THEME =
    "<HTCHome><WidgetProperty>"
    "<HomeWidgetTabWidget><P name=\"CLOCK_POS\" value=\"1,1\"/></HomeWidgetTabWidget>"
    "<TabWidget><P name=\"TAB_RECT\" value=\"0,0,240,40\"/><P name=\"TAB_COLOR\" value=\"red\"/>"
    "</TabWidget>"
    "</WidgetProperty><WidgetProperty>"
    "<HomeWidget><P name=\"CLOCK_POS\" value=\"2,2\"/><P name=\"LINE1_POS\" value=\"-1,-1\"/>"
    "<P name=\"DATE_POS\"/><P value=\"7,7\"/></HomeWidget>"
    "<PhotoWidget><P name=\"PHOTO_POS\" value=\"5,6\"/></PhotoWidget>"
    "<Clock><P name=\"CLOCK_POS\" value=\"8,8\"/></Clock>"
    "</WidgetProperty></HTCHome>";

// Each value differs from the theme's, so a carried value shows. MyPhotoWidgetX merely contains
// the theme's PhotoWidget and still takes its 5,6, while MusicWidget has the same property but no
// counterpart in the theme. Clock stays at 0,0 although the theme has a Clock with 8,8: equal
// element and property names are not enough.
const std::string WORKING_COPY =
    "<HTCHome><WidgetProperty>"
    "<HomeWidget><P name=\"CLOCK_POS\" value=\"9,9\"/><P name=\"LINE1_POS\" value=\"3,3\"/>"
    "<P name=\"DATE_POS\" value=\"4,4\"/><P name=\"WEATHER_POS\" value=\"6,6\"/>"
    "<P value=\"0,0\"/></HomeWidget>"
    "<TabWidget><P name=\"TAB_RECT\" value=\"1,1,1,1\"/><P name=\"TAB_COLOR\" value=\"blue\"/>"
    "</TabWidget>"
    "<MyPhotoWidgetX><P name=\"PHOTO_POS\" value=\"0,0\" font=\"x\"/></MyPhotoWidgetX>"
    "<MusicWidget><P name=\"PHOTO_POS\" value=\"0,0\"/></MusicWidget>"
    "<Clock><P name=\"CLOCK_POS\" value=\"0,0\"/></Clock>"
    "</WidgetProperty></HTCHome>";

TEST_F(WidgetLayout, PositionsAndRectanglesCarryOverWidgetByWidget) {
    device.WriteFile(ACTIVE_THEME, THEME);
    device.WriteFile(WORKING, WORKING_COPY);
    WidgetLayoutTables tables;
    CollectWidgetLayout(ACTIVE_THEME, tables);
    ApplyWidgetLayout(WORKING, tables);
    struct Case {
        const char* widget;
        const char* property;
        const char* value;
    } cases[] = {
        {"HomeWidget", "CLOCK_POS", "1,1"}, // pooled; the element with two names came first
        {"HomeWidget", "LINE1_POS", "-1,-1"},
        {"HomeWidget", "DATE_POS", ""}, // the theme's property has no value
        {"HomeWidget", "WEATHER_POS", "6,6"},
        {"TabWidget", "TAB_RECT", "0,0,240,40"},
        {"TabWidget", "TAB_COLOR", "blue"},
        {"MyPhotoWidgetX", "PHOTO_POS", "5,6"},
        {"MusicWidget", "PHOTO_POS", "0,0"},
        {"Clock", "CLOCK_POS", "0,0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PropertyValue(WORKING, c.widget, c.property), c.value)
            << c.widget << " " << c.property;
    std::string saved = device.ReadFile(WORKING);
    // The nameless P keeps 0,0 although the theme has a nameless one with 7,7.
    EXPECT_NE(saved.find("<P value=\"0,0\" />"), std::string::npos);
    // The new value replaces the old one in place, and an attribute the tables know nothing of
    // survives.
    EXPECT_NE(saved.find("name=\"PHOTO_POS\" value=\"5,6\" font=\"x\""), std::string::npos);
}

TEST_F(WidgetLayout, ThemeWithoutLayoutLeavesTheValuesButSavesTheWorkingCopy) {
    // The first theme is well formed but has no WidgetProperty; the second breaks off with its
    // elements still open.
    const std::string themes[] = {"<HTCHome><Tabs/></HTCHome>", "<HTCHome><WidgetProperty>"};
    for (const std::string& theme : themes) {
        device.WriteFile(ACTIVE_THEME, theme);
        // Written anew for each theme, so that the second does not start from the file the first
        // one saved.
        device.WriteFile(WORKING, WORKING_COPY);
        WidgetLayoutTables tables;
        CollectWidgetLayout(ACTIVE_THEME, tables);
        ApplyWidgetLayout(WORKING, tables);
        // Saving changes the whitespace of the file even when no value changes, so the expected
        // text is the working copy as TinyXML prints it, not the raw string.
        EXPECT_EQ(device.ReadFile(WORKING), AsTinyXmlPrintsIt(WORKING_COPY)) << theme;
    }
}

// Only the forms the settings file gives positions and rectangles come from a theme; any
// other text (it could name a file) leaves the working copy's value as it was.
TEST_F(WidgetLayout, OnlyValuesInTheSettingsFormCarryOver) {
    const struct {
        const char* name;
        const char* value;
        bool carried;
    } cases[] = {
        {"CLOCK_POS", "20,30", true},
        {"CLOCK_POS", "-1,-1", true},
        {"CLOCK_POS", " 20 , -30 ", true},
        {"LINE1_RECT", "0,24,240,284", true},
        {"LINE1_RECT", "-1,-1,-1,-1", true},
        {"POS_RECT", "1,2,3,4", true}, // a name holding both is a rectangle
        {"CLOCK_POS", "", true},       // a property without a value, as the theme has it
        {"CLOCK_POS", "\\hh_\\..\\registry.reg", false},
        {"CLOCK_POS", "hh_clock.png", false},
        {"CLOCK_POS", "1,2,3,4", false},
        {"LINE1_RECT", "1,2", false},
        {"CLOCK_POS", "20", false},
        {"CLOCK_POS", "20,", false},
        {"CLOCK_POS", "20,,30", false},
        {"CLOCK_POS", "--1,2", false},
        {"CLOCK_POS", "1.5,2", false},
        {"CLOCK_POS", "0x10,2", false},
        {"POS_RECT", "1,2", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + c.value);
        // The value goes into the XML unescaped, so a new case must not hold a quote, an ampersand
        // or an angle bracket.
        device.WriteFile(ACTIVE_THEME, std::string("<HTCHome><WidgetProperty><HomeWidget>"
                                                   "<P name=\"") +
                                           c.name + "\" value=\"" + c.value +
                                           "\"/></HomeWidget></WidgetProperty></HTCHome>");
        // No case uses 7,7 as its theme value, which is how a value left alone is told from a
        // carried one.
        device.WriteFile(WORKING, std::string("<HTCHome><WidgetProperty><HomeWidget><P name=\"") +
                                      c.name +
                                      "\" value=\"7,7\"/></HomeWidget></WidgetProperty></HTCHome>");
        WidgetLayoutTables tables;
        CollectWidgetLayout(ACTIVE_THEME, tables);
        ApplyWidgetLayout(WORKING, tables);
        // The text must arrive exactly as the theme spells it: " 20 , -30 " keeps its spaces.
        EXPECT_EQ(PropertyValue(WORKING, "HomeWidget", c.name), c.carried ? c.value : "7,7");
    }
}

} // namespace
