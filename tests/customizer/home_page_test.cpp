/*
 * Drives the Home page's check boxes in a running sheet and checks what Apply, OK and Cancel do to
 * the settings files. The tests enter through OnHomePage, change boxes inside the callback and
 * read the working copy there, while the sheet is open. Apply is expected to touch the working
 * copy alone, and OK to carry the change into the live file.
 */
#include "customizer/config_sheet.h"
#include "resources/home_page_layout.h"
#include "tests/customizer/customizer_run.h"

#include <wx/checkbox.h>

namespace {

// The boxes top to bottom as they stand on the page.
const char* const kBoxes[] = {kAnalogClockBox, kDigitalClockBox, kAlarmStatusBox, kLine1Box,
                              kMissedCallsBox, kLine2Box,        kCalendarBox,    kLine3Box};

class HomePage : public CustomizerRun {
protected:
    // Runs the program with the Home page shown.
    void OnHomePage(const std::function<void(CConfigSheet&)>& drive) {
        Run([&](CConfigSheet& sheet) {
            ShowPage(sheet, 1);
            drive(sheet);
        });
    }
    static wxCheckBox* Box(CConfigSheet& sheet, const char* id) {
        return PageControl<wxCheckBox>(sheet, id);
    }
    // "+" for a checked box, "-" for an unchecked one, top to bottom.
    static std::string Boxes(CConfigSheet& sheet) {
        std::string states;
        for (const char* id : kBoxes)
            states += Box(sheet, id)->GetValue() ? '+' : '-';
        return states;
    }
    static std::string ValueOf(const std::string& file, const std::string& name) {
        std::size_t at = file.find("\"" + name + "\" value=\"");
        if (at == std::string::npos)
            return "none";
        // Skips the quote before the name, the name, and the nine characters from its closing
        // quote to the one that opens the value, which makes name.size() + 10.
        at += name.size() + 10;
        return file.substr(at, file.find('"', at) - at);
    }
};

TEST_F(HomePage, ShowsTheItemsOfTheLiveFile) {
    OnHomePage([&](CConfigSheet& sheet) {
        const std::pair<const char*, const char*> labels[] = {
            {kAnalogClockBox, "Enable Analog Clock"}, {kDigitalClockBox, "Enable Digital Clock"},
            {kAlarmStatusBox, "Enable Alarm Status"}, {kLine1Box, "Enable Line 1"},
            {kMissedCallsBox, "Enable Missed Calls"}, {kLine2Box, "Enable Line 2"},
            {kCalendarBox, "Enable Calendar"},        {kLine3Box, "Enable Line 3"},
        };
        for (const auto& [id, label] : labels)
            EXPECT_EQ(Box(sheet, id)->GetLabel(), label);
        EXPECT_EQ(Boxes(sheet), "+++++++-");
        PressCancel(sheet);
    });
}

TEST_F(HomePage, ApplyWithoutAChangeWritesNothing) {
    OnHomePage([&](CConfigSheet& sheet) {
        // Cleared and ticked again, the box ends in the state that was read, so Apply finds no
        // difference to write.
        Box(sheet, kLine2Box)->SetValue(false);
        Box(sheet, kLine2Box)->SetValue(true);
        PressApply(sheet);
        EXPECT_FALSE(HasWorkingCopy());
        EXPECT_EQ(TodayState(), kTodayOn);
        PressOK(sheet);
    });
    EXPECT_EQ(Live(), kLiveSettings);
}

TEST_F(HomePage, ApplyWritesTheChangedItemsIntoTheWorkingCopy) {
    OnHomePage([&](CConfigSheet& sheet) {
        Box(sheet, kCalendarBox)->SetValue(false);
        Box(sheet, kLine3Box)->SetValue(true);
        PressApply(sheet);
        // A hidden item is marked by -1 in each of its coordinates.
        EXPECT_EQ(ValueOf(Working(), "IDHOMEWG_CALENDARBTN_RECT"), "-1,-1,-1,-1");
        // A shown item takes its place from the backup, which holds none for line 3.
        EXPECT_EQ(ValueOf(Working(), "IDHOMEWG_LINE3_POS"), "-1,-1");
        // An item whose box was left alone keeps its place.
        EXPECT_EQ(ValueOf(Working(), "IDHOMEWG_CLOCKBTN_RECT"), "0,0,50,20");
        EXPECT_EQ(Live(), kLiveSettings);
        EXPECT_EQ(TodayState(), kTodayOff);
        PressCancel(sheet);
    });
    atStart.ExpectLeftAsFound();
}

TEST_F(HomePage, AfterAWriteTheWrittenItemsAreTheOnesToCompareWith) {
    OnHomePage([&](CConfigSheet& sheet) {
        Box(sheet, kAnalogClockBox)->SetValue(false);
        PressApply(sheet);
        PutWorkingCopyInOwnLayout();
        std::string ownLayout = Working();
        // The first Apply made the cleared box the state to compare with, so this one must not
        // write. The text is compared whole, so a rewrite with equal values but another layout
        // fails too.
        PressApply(sheet);
        EXPECT_EQ(Working(), ownLayout);

        // This is the state the page opened with, but not the one last written. A page that still
        // compared with the opening state would skip the write and leave the clock hidden.
        Box(sheet, kAnalogClockBox)->SetValue(true);
        PressApply(sheet);
        EXPECT_EQ(ValueOf(Working(), "IDHOMEWG_ANALOGCLOCK_POS"), "10,10");
        PressCancel(sheet);
    });
}

TEST_F(HomePage, OKCommitsTheChange) {
    OnHomePage([&](CConfigSheet& sheet) {
        Box(sheet, kMissedCallsBox)->SetValue(false);
        // No Apply came before, so OK has to write the change and commit it by itself.
        PressOK(sheet);
    });
    EXPECT_EQ(ValueOf(Live(), "IDHOMEWG_MISSEDCALLBTN_RECT"), "-1,-1,-1,-1");
    EXPECT_FALSE(HasWorkingCopy());
    atStart.ExpectTodaySetBack();
}

} // namespace
