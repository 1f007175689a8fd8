#pragma once
// The Launcher page: the launcher grid's columns (three, four or five) and rows (three, six
// or nine) as two radio groups. The grid is read from the live file when the page is made;
// its save writes the chosen grid into the working copy when it differs from the one held.
#include "customizer/config_page.h"
#include "customizer/launcher_grid.h"

#include <array>

class wxRadioButton;

class CLauncherPage : public CConfigPage {
public:
    explicit CLauncherPage(CConfigSheet* sheet);

    bool OnOK() override;

protected:
    bool OnInitDialog() override;

private:
    // A group of three buttons for three values, and a hidden fourth that is checked when the
    // page shows none of them.
    struct RadioGroup {
        std::array<wxRadioButton*, 3> buttons{};
        std::array<int, 3> values{};
        wxRadioButton* none = nullptr;
    };
    RadioGroup TakeGroup(std::array<const char*, 3> buttons, std::array<int, 3> values);
    // index -1 leaves every button unchecked and the group disabled.
    static void ShowChoice(RadioGroup& group, int index);
    static int ChosenValue(const RadioGroup& group);

    LauncherGrid m_grid; // as read or last stored
    RadioGroup m_columns;
    RadioGroup m_rows;
};
