#pragma once
// A device with the home screen installed and two Today items, on which the tests run the
// customizer and work its sheet from inside the sheet's modal loop.
#include "customizer/config_page.h"
#include "tests/support/closing_checks.h"
#include "tests/support/dialog_script.h"
#include "tests/support/temp_device.h"

#include <gtest/gtest.h>
#include <wx/defs.h>
#include <wx/listctrl.h>
#include <wx/window.h>
#include <wx/xrc/xmlres.h>

#include <functional>
#include <string>
#include <vector>

class CConfigSheet;

// The live settings file the tests start from: tabs Home (shown), Mail (hidden) and Music
// (enable 7), line 3 hidden on the home tab, a launcher grid of 4 columns and 6 rows.
extern const std::string kLiveSettings;

class CustomizerRun : public testing::Test {
protected:
    CustomizerRun();

    // Runs the whole program; drive works the sheet while it is open. A sheet that drive left
    // open is ended with neither OK nor Cancel.
    void Run(const std::function<void(CConfigSheet&)>& drive);

    std::string Live() const { return device.ReadFile(kLivePath); }
    std::string Working() const { return device.ReadFile(m_workingPath); }
    bool HasWorkingCopy() const { return device.Exists(m_workingPath); }
    std::wstring BackupPath() const { return m_backupPath; }
    // Replaces the working copy by an equal document in another layout, which any save of it
    // would print anew.
    void PutWorkingCopyInOwnLayout();

    static constexpr const wchar_t* kLivePath = L"\\Windows\\HTCHomeSettings.xml";
    TempDevice device;
    // The live settings and the Today items the program starts with.
    DeviceAtStart atStart;
    DialogScript script;

private:
    std::wstring m_workingPath;
    std::wstring m_backupPath;
};

// The Today items as the fixture sets them, and as the first settings edit switches them.
constexpr const char* kTodayOn = "Date=5 Calendar=1 Tasks=0";
constexpr const char* kTodayOff = "Date=0 Calendar=0 Tasks=0";

// The style of the customizer's OK boxes: no icon.
constexpr long kOkBox = wxOK | wxICON_NONE;

// Selects the page's tab as a tap would.
void ShowPage(CConfigSheet& sheet, std::size_t index);
CConfigPage* ShownPage(CConfigSheet& sheet);
// A control of the shown page.
template <class Control> Control* PageControl(CConfigSheet& sheet, const char* name) {
    wxWindow* found = ShownPage(sheet)->FindWindow(XRCID(name));
    EXPECT_TRUE(found) << "no control " << name;
    return dynamic_cast<Control*>(found);
}
// The rows of a list of names, top to bottom.
std::vector<wxString> RowTexts(const wxListCtrl& list);
// The shown page's commands.
void PressApply(CConfigSheet& sheet);
void PressPageCancel(CConfigSheet& sheet);
// The sheet's own buttons.
void PressOK(CConfigSheet& sheet);
void PressCancel(CConfigSheet& sheet);
