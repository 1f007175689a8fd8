/*
 * Checks how the ordered tab list is read from a settings file, written back into it and compared
 * with another list. The fixture puts a body under an XML declaration on a temporary device, lets
 * WriteTabList rewrite the file and returns the result flattened, so an expectation spells out the
 * whole resulting document. The comparison of two lists touches no file and needs no fixture.
 */
#include "customizer/tab_list.h"
#include "tests/support/temp_device.h"

#include <gtest/gtest.h>

namespace {

const std::wstring kFile = L"\\Windows\\HTCHomeSettings.xml";

std::string Settings(const std::string& body) {
    return "<?xml version=\"1.0\" ?>\n" + body;
}

// The file without its line breaks and indentation, so expectations read as one line.
std::string Flattened(const std::string& text) {
    // Spaces are dropped only between a line break and the next other character, so those between
    // attributes survive: a line break, four spaces and <B x="1" /> come out as <B x="1" />.
    std::string flat;
    bool lineStart = false;
    for (char c : text) {
        if (c == '\n') {
            lineStart = true;
            continue;
        }
        if (lineStart && c == ' ')
            continue;
        lineStart = false;
        flat += c;
    }
    return flat;
}

class TabListFile : public testing::Test {
protected:
    std::string Written(const std::string& body, const TabList& tabs) {
        device.WriteFile(kFile, Settings(body));
        WriteTabList(kFile, tabs);
        return Flattened(device.ReadFile(kFile));
    }
    TempDevice device;
};

TEST_F(TabListFile, ReadsEveryTabOfEverySectionWithItsState) {
    // Only enable="0" reads as off; 7, "no" and a missing attribute all read as on, and the
    // comment is no tab. The lone byte E9 is not valid UTF-8 but has to arrive as U+00E9.
    device.WriteFile(kFile,
                     Settings("<HTCHome><Tabs><Home enable=\"1\"/><Mail enable=\"0\"/>"
                              "<Music enable=\"7\"/><!-- note --><Photos/><Web enable=\"no\"/>"
                              "</Tabs></HTCHome><HTCHome><Tabs><Caf\xe9 enable=\"0\"/></Tabs>"
                              "</HTCHome>"));
    TabList expected = {{L"Home", true},   {L"Mail", false}, {L"Music", true},
                        {L"Photos", true}, {L"Web", true},   {L"Caf\u00e9", false}};
    EXPECT_EQ(ReadTabList(kFile), expected);
}

TEST_F(TabListFile, ReadsNothingFromAFileThatDoesNotLoad) {
    // At first there is no file at all; after that there is one whose elements are not closed.
    EXPECT_TRUE(ReadTabList(kFile).empty());
    device.WriteFile(kFile, "<HTCHome><Tabs>");
    EXPECT_TRUE(ReadTabList(kFile).empty());
}

TEST_F(TabListFile, WritesListedTabsInListOrderAfterTheOthers) {
    // Old is not in the list, so it keeps its odd state 7 and its place before the listed tabs.
    // Home moves with its extra attribute and its child.
    EXPECT_EQ(Written("<HTCHome><Tabs><!-- first --><Home enable=\"1\" x=\"a\"><Icon/></Home>"
                      "<Old enable=\"7\"/><Mail enable=\"7\"/></Tabs></HTCHome>",
                      {{L"Mail", false}, {L"Home", true}}),
              "<?xml version=\"1.0\" ?><HTCHome><Tabs><!-- first --><Old enable=\"7\" />"
              "<Mail enable=\"0\" /><Home enable=\"1\" x=\"a\"><Icon /></Home></Tabs></HTCHome>");
}

TEST_F(TabListFile, MergesEveryHomeAndTabsSectionIntoTheFirst) {
    // The later sections disappear once their tabs have moved, while Other, which is no tab
    // section, stays.
    EXPECT_EQ(Written("<HTCHome><Tabs><A enable=\"1\"/></Tabs><Other/><Tabs><B enable=\"1\"/>"
                      "</Tabs></HTCHome><HTCHome><Tabs><C enable=\"1\"/></Tabs></HTCHome>",
                      {{L"C", false}, {L"B", true}, {L"A", true}}),
              "<?xml version=\"1.0\" ?><HTCHome><Tabs><C enable=\"0\" /><B enable=\"1\" />"
              "<A enable=\"1\" /></Tabs><Other /></HTCHome>");
}

TEST_F(TabListFile, TabsOfOneNameKeepTheirOwnContentAndTakeStatesInTurn) {
    // Entries pair with elements of the same name in document order: the first Web entry (off)
    // goes to the one holding First, the second (on) to the one holding Second.
    EXPECT_EQ(Written("<HTCHome><Tabs><Web enable=\"1\"><First/></Web><Home enable=\"1\"/>"
                      "<Web enable=\"1\"><Second/></Web></Tabs></HTCHome>",
                      {{L"Web", false}, {L"Home", true}, {L"Web", true}}),
              "<?xml version=\"1.0\" ?><HTCHome><Tabs><Web enable=\"0\"><First /></Web>"
              "<Home enable=\"1\" /><Web enable=\"1\"><Second /></Web></Tabs></HTCHome>");
}

TEST_F(TabListFile, ATabOfANameTheListHoldsTooFewOfStaysInPlace) {
    // The single Web entry goes to the first Web element, which turns off and moves behind Home.
    // The second finds no entry left, so it stays in front with its own state.
    EXPECT_EQ(Written("<HTCHome><Tabs><Web enable=\"1\"><First/></Web><Home enable=\"1\"/>"
                      "<Web enable=\"0\"><Second/></Web></Tabs></HTCHome>",
                      {{L"Home", true}, {L"Web", false}}),
              "<?xml version=\"1.0\" ?><HTCHome><Tabs><Web enable=\"0\"><Second /></Web>"
              "<Home enable=\"1\" /><Web enable=\"0\"><First /></Web></Tabs></HTCHome>");
}

TEST_F(TabListFile, SavesAFileWithoutTabsUnchangedAndLeavesOneThatDoesNotLoad) {
    // A listed tab without a section to go into is not added.
    EXPECT_EQ(Written("<HTCHome><WidgetProperty/></HTCHome>", {{L"Home", true}}),
              "<?xml version=\"1.0\" ?><HTCHome><WidgetProperty /></HTCHome>");
    device.WriteFile(kFile, "<HTCHome><Tabs>");
    WriteTabList(kFile, {{L"Home", true}});
    EXPECT_EQ(device.ReadFile(kFile), "<HTCHome><Tabs>");
}

TEST(TabListsDiffer, ComparesNamesCaseIncludedAndStatesInOrder) {
    const TabList base = {{L"Home", true}, {L"Mail", false}};
    // The last case is a mere beginning of the base list, so a difference in length has to count
    // too.
    const std::pair<TabList, bool> cases[] = {
        {{{L"Home", true}, {L"Mail", false}}, false},
        {{{L"Mail", false}, {L"Home", true}}, true},
        {{{L"Home", true}, {L"Mail", true}}, true},
        {{{L"home", true}, {L"Mail", false}}, true},
        {{{L"Home", true}}, true},
    };
    for (const auto& [other, differ] : cases)
        EXPECT_EQ(TabListsDiffer(base, other), differ);
}

} // namespace
