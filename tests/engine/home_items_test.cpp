/*
 * Checks how the visibility of home screen items is read from and written to the HomeWidget
 * properties of a settings file. Reading turns position and rectangle values into one flag per
 * item. Writing goes the other way: hidden items get values of -1, and shown ones get their values
 * back from a reference file, which is the active theme or else the backup. The last test covers
 * the collecting of a widget's properties into a list.
 */
#include "tests/engine/engine_fixture.h"

#include "engine/home_items.h"

namespace {

using HomeItems = EngineTest;

// Wraps the properties in the single HTCHome, WidgetProperty and HomeWidget chain that the reader
// looks for; cases that need another nesting spell out their XML.
std::string HomeWidgetFile(const std::string& properties) {
    return "<HTCHome><WidgetProperty><HomeWidget>" + properties +
           "</HomeWidget></WidgetProperty></HTCHome>";
}

const HomeItemFlags ALL_SHOWN = {true, true, true, true, true, true, true, true};

// Flags are indexed by HomeItem, so a case names just the items it expects hidden and the rest
// stay true.
HomeItemFlags AllShownBut(std::initializer_list<HomeItem> hidden) {
    HomeItemFlags flags = ALL_SHOWN;
    for (HomeItem item : hidden)
        flags[item] = false;
    return flags;
}

// A property counts when its name holds an item part and _POS or _RECT, in that exact letter case.
// Its value is compared field by field, not as text: "-10,25" contains "-1" but has no field equal
// to it. One hidden property is enough, so CALENDARBTN_RECT with "0,0,-1,8" hides the calendar
// although CALENDARBTN_POS is "4,4".
TEST_F(HomeItems, ReadTakesAnItemAsHiddenWhenAFieldOfItsValueIsMinusOne) {
    struct Case {
        const char* name;
        std::string file;
        HomeItemFlags flags;
    } cases[] = {
        {"no HomeWidget",
         "<HTCHome><WidgetProperty><TabWidget>"
         "<P name=\"CLOCKBTN_POS\" value=\"-1,-1\"/></TabWidget>"
         "</WidgetProperty></HTCHome>",
         ALL_SHOWN},
        {"coordinates only", HomeWidgetFile("<P name=\"LINE1_POS\" value=\"10,20\"/>"), ALL_SHOWN},
        {"hidden position", HomeWidgetFile("<P name=\"IDCLOCKBTN_POS\" value=\"-1,-1\"/>"),
         AllShownBut({HOME_ITEM_DIGITAL_CLOCK})},
        {"hidden rectangle with blanks",
         HomeWidgetFile("<P name=\"ALARMSTATUS_RECT\" value=\"-1, -1, -1, -1\"/>"),
         AllShownBut({HOME_ITEM_ALARM_STATUS})},
        {"-1 inside other numbers",
         HomeWidgetFile("<P name=\"LINE2_POS\" value=\"-10,25\"/>"
                        "<P name=\"LINE3_POS\" value=\"30,-12\"/>"),
         ALL_SHOWN},
        {"one of two properties hidden",
         HomeWidgetFile("<P name=\"CALENDARBTN_POS\" value=\"4,4\"/>"
                        "<P name=\"CALENDARBTN_RECT\" value=\"0,0,-1,8\"/>"),
         AllShownBut({HOME_ITEM_CALENDAR})},
        {"both clock parts is the digital clock",
         HomeWidgetFile("<P name=\"ANALOGCLOCK_CLOCKBTN_POS\" value=\"-1,-1\"/>"),
         AllShownBut({HOME_ITEM_DIGITAL_CLOCK})},
        {"neither position nor rectangle",
         HomeWidgetFile("<P name=\"MISSEDCALLBTN_SIZE\" value=\"-1\"/>"), ALL_SHOWN},
        {"no item part", HomeWidgetFile("<P name=\"IDHOME_POS\" value=\"-1,-1\"/>"), ALL_SHOWN},
        {"letter case differs",
         HomeWidgetFile("<P name=\"ANALOGCLOCK_Pos\" value=\"-1,-1\"/>"
                        "<P name=\"line1_POS\" value=\"-1,-1\"/>"),
         ALL_SHOWN},
        {"property without name", HomeWidgetFile("<P value=\"-1,-1\"/>"), ALL_SHOWN},
        {"widget name must match exactly",
         "<HTCHome><WidgetProperty><homewidget><P name=\"LINE1_POS\" value=\"-1,-1\"/>"
         "</homewidget><HomeWidget2><P name=\"LINE2_POS\" value=\"-1,-1\"/></HomeWidget2>"
         "</WidgetProperty></HTCHome>",
         ALL_SHOWN},
        {"gathered from every HTCHome and WidgetProperty",
         "<HTCHome><WidgetProperty><HomeWidget><P name=\"LINE1_POS\" value=\"-1,-1\"/>"
         "</HomeWidget></WidgetProperty><WidgetProperty><HomeWidget>"
         "<P name=\"ANALOGCLOCK_POS\" value=\"-1,-1\"/></HomeWidget></WidgetProperty></HTCHome>"
         "<HTCHome><WidgetProperty><HomeWidget><P name=\"LINE3_RECT\" value=\"-1,-1,-1,-1\"/>"
         "</HomeWidget></WidgetProperty></HTCHome>",
         AllShownBut({HOME_ITEM_LINE1, HOME_ITEM_ANALOG_CLOCK, HOME_ITEM_LINE3})},
        {"unparsable", "<HTCHome><WidgetProperty>", ALL_SHOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device.WriteFile(LIVE, c.file);
        // Starts with each flag false, so an expected ALL_SHOWN proves that the read set the flags
        // itself, even for the file that does not parse.
        HomeItemFlags flags{};
        ReadHomeItems(LIVE, flags);
        EXPECT_EQ(flags, c.flags);
    }
}

// A missing file is treated differently from an unparsable one: the caller's flags stay as they
// were instead of turning to shown. The fixture writes no live file, so the path is absent here.
TEST_F(HomeItems, ReadOfAMissingFileLeavesTheFlags) {
    HomeItemFlags flags = AllShownBut({HOME_ITEM_LINE2});
    ReadHomeItems(LIVE, flags);
    EXPECT_EQ(flags, AllShownBut({HOME_ITEM_LINE2}));
}

// Gives the writing tests a reference and a working copy that disagree. With no active theme file
// on the device, the backup is the reference.
class HomeItemsWritten : public HomeItems {
protected:
    HomeItemsWritten() {
        // The reference holds the awkward cases on purpose: a duplicate name, an empty value and a
        // property with no value attribute.
        device.WriteFile(BACKUP, HomeWidgetFile("<P name=\"ANALOGCLOCK_POS\" value=\"10,10\"/>"
                                                "<P name=\"ANALOGCLOCK_RECT\" value=\"0,0,9,9\"/>"
                                                "<P name=\"CALENDARBTN_POS\" value=\"30,30\"/>"
                                                "<P name=\"CALENDARBTN_POS\" value=\"31,31\"/>"
                                                "<P name=\"LINE1_POS\" value=\"\"/>"
                                                "<P name=\"LINE2_POS\"/>"
                                                "<P name=\"ALARMSTATUS_POS\" value=\"50,50\"/>"));
        // Most items start hidden here, so a value that changes must have come from the reference,
        // and one that stays at -1 shows that the reference had nothing to offer.
        device.WriteFile(WORKING,
                         HomeWidgetFile("<P name=\"ANALOGCLOCK_POS\" value=\"-1,-1\"/>"
                                        "<P name=\"ANALOGCLOCK_RECT\" value=\"-1,-1,-1,-1\"/>"
                                        "<P name=\"CALENDARBTN_POS\" value=\"1,1\"/>"
                                        "<P name=\"LINE1_POS\" value=\"-1,-1\"/>"
                                        "<P name=\"LINE2_POS\" value=\"-1,-1\"/>"
                                        "<P name=\"LINE3_POS\" value=\"-1,-1\"/>"
                                        "<P name=\"MISSEDCALLBTN_POS\" value=\"7,7\"/>"
                                        "<P name=\"CLOCKBTN_RECT\" value=\"1,2,3,4\"/>"
                                        "<P value=\"8,8\" name=\"ALARMSTATUS_POS_RECT\"/>"
                                        "<P name=\"ALARMSTATUS_POS\" id=\"a\"/>"
                                        "<P name=\"IDHOME_POS\" value=\"5,5\"/>"
                                        "<P name=\"LINE1_FONT\" value=\"Tahoma\"/>"));
    }
};

// A shown item without a usable reference value keeps what it had, so LINE1_POS stays "-1,-1" even
// though its flag is true. Hidden items get two fields for a position and four for a rectangle.
// IDHOME_POS and LINE1_FONT match no item position or rectangle and must pass through untouched.
TEST_F(HomeItemsWritten, ShownItemsTakeTheReferenceValuesAndHiddenOnesTheHiddenForms) {
    HomeItemFlags flags = AllShownBut({HOME_ITEM_MISSED_CALLS, HOME_ITEM_DIGITAL_CLOCK});
    WriteHomeItems(WORKING, flags);
    struct Case {
        const char* property;
        const char* value;
    } cases[] = {
        {"ANALOGCLOCK_POS", "10,10"},    {"ANALOGCLOCK_RECT", "0,0,9,9"},
        {"CALENDARBTN_POS", "30,30"}, // the first of two reference properties
        {"LINE1_POS", "-1,-1"},       // empty reference value: left as it was
        {"LINE2_POS", "-1,-1"},       // reference without value
        {"LINE3_POS", "-1,-1"},       // not in the reference
        {"MISSEDCALLBTN_POS", "-1,-1"},  {"CLOCKBTN_RECT", "-1,-1,-1,-1"},
        {"ALARMSTATUS_POS_RECT", "8,8"}, // the reference has no value for this name
        {"ALARMSTATUS_POS", "50,50"},    {"IDHOME_POS", "5,5"},
        {"LINE1_FONT", "Tahoma"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(PropertyValue(WORKING, "HomeWidget", c.property), c.value) << c.property;
}

// A name with both _POS and _RECT takes the four-field form. The second check searches the raw
// file text because PropertyValue cannot tell the order of attributes: ALARMSTATUS_POS has no
// value at first, and the new one must follow id.
TEST_F(HomeItemsWritten, HiddenFormsAreAddedAsTheLastAttribute) {
    WriteHomeItems(WORKING, AllShownBut({HOME_ITEM_ALARM_STATUS}));
    EXPECT_EQ(PropertyValue(WORKING, "HomeWidget", "ALARMSTATUS_POS_RECT"), "-1,-1,-1,-1");
    EXPECT_NE(device.ReadFile(WORKING).find("name=\"ALARMSTATUS_POS\" id=\"a\" value=\"-1,-1\""),
              std::string::npos);
}

// The active theme replaces the backup as a whole and is not merged with it: ANALOGCLOCK_RECT is
// missing from the theme, so it stays hidden although the backup has "0,0,9,9".
TEST_F(HomeItemsWritten, ReferenceIsTheActiveThemeFileWhenThereIsOne) {
    device.WriteFile(ACTIVE_THEME, HomeWidgetFile("<P name=\"ANALOGCLOCK_POS\" value=\"99,99\"/>"));
    WriteHomeItems(WORKING, ALL_SHOWN);
    EXPECT_EQ(PropertyValue(WORKING, "HomeWidget", "ANALOGCLOCK_POS"), "99,99");
    EXPECT_EQ(PropertyValue(WORKING, "HomeWidget", "ANALOGCLOCK_RECT"), "-1,-1,-1,-1");
}

TEST_F(HomeItemsWritten, ReadBackGivesTheWrittenFlags) {
    HomeItemFlags written = AllShownBut({HOME_ITEM_ALARM_STATUS, HOME_ITEM_CALENDAR});
    // The fixture's working copy would spoil the round trip: LINE1 to LINE3 are hidden there and
    // have no usable reference value, so they would read back as hidden whatever was written. The
    // backup's own content hides none of them.
    device.WriteFile(WORKING, device.ReadFile(BACKUP));
    WriteHomeItems(WORKING, written);
    HomeItemFlags read{};
    ReadHomeItems(WORKING, read);
    EXPECT_EQ(read, written);
}

TEST_F(HomeItems, CollectedPropertiesComeFromEveryExactlyNamedWidget) {
    device.WriteFile(LIVE, "<HTCHome><WidgetProperty>"
                           "<LauncherWidget><P name=\"A_POS\" value=\"1\"/></LauncherWidget>"
                           "<LauncherWidget2><P name=\"B_POS\" value=\"2\"/></LauncherWidget2>"
                           "</WidgetProperty></HTCHome>"
                           "<HTCHome><WidgetProperty><LauncherWidget>"
                           "<P name=\"IDLAUNCHERWG_ROW\" value=\"3\"/><P name=\"C_RECT\"/>"
                           "</LauncherWidget></WidgetProperty></HTCHome>");
    // The entry already in the list must survive, since collecting appends and does not clear.
    PropertyList list = {{L"kept", L"0"}};
    CollectWidgetProperties(LIVE, L"LauncherWidget", list);
    // An ASSERT, because the lines below index up to 2. The three entries are the kept one, A_POS
    // and C_RECT: LauncherWidget2 is not an exact name match, and IDLAUNCHERWG_ROW is left out
    // although its widget matches. A property without a value gives an empty text.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[1].name, L"A_POS");
    EXPECT_EQ(list[1].value, L"1");
    EXPECT_EQ(list[2].name, L"C_RECT");
    EXPECT_EQ(list[2].value, L"");
}

} // namespace
