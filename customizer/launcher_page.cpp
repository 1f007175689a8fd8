#include "customizer/launcher_page.h"

#include "customizer/message_box.h"
#include "engine/engine_files.h"
#include "engine/settings_edit.h"
#include "platform/gui/ui.h"
#include "resources/launcher_page_layout.h"

#include <wx/radiobut.h>
#include <wx/xrc/xmlres.h>

namespace {

// Which of the three buttons stands for a value that was read, or -1 for none.
int ColumnChoiceOf(int columns) {
    return columns >= 3 && columns <= 5 ? columns - 3 : -1;
}

int RowChoiceOf(int rows) {
    if (rows < 0)
        return -1;
    return rows <= 3 ? 0 : rows <= 6 ? 1 : 2;
}

} // namespace

CLauncherPage::CLauncherPage(CConfigSheet* sheet)
    : CConfigPage(sheet, kLauncherPageLayout, 132, 138),
      m_grid(ReadLauncherGrid(GetPathToHTCHomeSettingsXmlFileActual())) {}

bool CLauncherPage::OnInitDialog() {
    CConfigPage::OnInitDialog();
    m_columns = TakeGroup({kThreeColumnsButton, kFourColumnsButton, kFiveColumnsButton}, {3, 4, 5});
    m_rows = TakeGroup({kThreeRowsButton, kSixRowsButton, kNineRowsButton}, {3, 6, 9});
    ShowChoice(m_columns, ColumnChoiceOf(m_grid.columns));
    ShowChoice(m_rows, RowChoiceOf(m_grid.rows));
    return true;
}

CLauncherPage::RadioGroup CLauncherPage::TakeGroup(std::array<const char*, 3> buttons,
                                                   std::array<int, 3> values) {
    RadioGroup group;
    for (int i = 0; i < 3; ++i)
        group.buttons[i] = XRCCTRL(*this, buttons[i], wxRadioButton);
    group.values = values;
    // A radio group of this toolkit always has a checked button, so the layout gives each
    // group a hidden last one to stand for no choice.
    group.none = group.buttons[0]->GetLastInGroup();
    return group;
}

void CLauncherPage::ShowChoice(RadioGroup& group, int index) {
    (index < 0 ? group.none : group.buttons[index])->SetValue(true);
    for (wxRadioButton* button : group.buttons)
        button->Enable(index >= 0);
}

int CLauncherPage::ChosenValue(const RadioGroup& group) {
    for (int i = 0; i < 3; ++i)
        if (group.buttons[i]->GetValue())
            return group.values[i];
    return -1;
}

bool CLauncherPage::OnOK() {
    LauncherGrid chosen{ChosenValue(m_rows), ChosenValue(m_columns)};
    if (chosen == m_grid)
        return true;
    // Stored before it is checked: a grid that is refused is not offered again.
    m_grid = chosen;
    BeginSettingsEdit();
    if (auto error = LauncherGridError(m_grid)) {
        AppMessageBox(this, *error, ce::MB_OK);
        return true;
    }
    return CheckSettingsWritten(
        this, WriteLauncherGrid(GetPathToHTCHomeSettingsXmlFileWorking(), m_grid));
}
