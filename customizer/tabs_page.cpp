/*
 * Lets the user reorder, show and hide the home screen's tabs. m_current is the edited list and
 * m_baseline the one last read or written; a save writes only when they differ. Row i of the
 * control stands for m_current[i], so moves change the vector first and refill the control from
 * it, while ticks go from the control into the vector. m_bRefilling marks the page's own changes
 * to the control, whose check events must not be taken for the user's.
 */
#include "customizer/tabs_page.h"

#include "customizer/message_box.h"
#include "engine/engine_files.h"
#include "engine/settings_edit.h"
#include "resources/tabs_page_layout.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/xrc/xmlres.h>

#include <utility>

CTabsPage::CTabsPage(CConfigSheet* sheet) : CConfigPage(sheet, kTabsPageLayout, 133, 139) {}

bool CTabsPage::OnInitDialog() {
    CConfigPage::OnInitDialog();
    m_tabList = XRCCTRL(*this, kTabList, wxListCtrl);
    m_moveUp = XRCCTRL(*this, kMoveUpButton, wxButton);
    m_moveDown = XRCCTRL(*this, kMoveDownButton, wxButton);
    m_moveUp->Bind(wxEVT_BUTTON, &CTabsPage::OnMoveUp, this);
    m_moveDown->Bind(wxEVT_BUTTON, &CTabsPage::OnMoveDown, this);
    m_tabList->Bind(wxEVT_LIST_ITEM_CHECKED, &CTabsPage::OnItemChangedTabList, this);
    m_tabList->Bind(wxEVT_LIST_ITEM_UNCHECKED, &CTabsPage::OnItemChangedTabList, this);
    m_tabList->Bind(wxEVT_LIST_ITEM_SELECTED, &CTabsPage::OnSelectionChangedTabList, this);
    m_tabList->Bind(wxEVT_LIST_ITEM_DESELECTED, &CTabsPage::OnSelectionChangedTabList, this);
    m_tabList->Bind(wxEVT_LIST_KEY_DOWN, &CTabsPage::OnKeyDownTabList, this);

    // Has to come before FillTabList, which ticks the rows.
    m_tabList->EnableCheckBoxes();
    m_baseline = ReadTabList(GetPathToHTCHomeSettingsXmlFileActual());
    m_current = m_baseline;
    FillTabList();
    return true;
}

bool CTabsPage::OnOK() {
    if (!TabListsDiffer(m_current, m_baseline))
        return true;
    BeginSettingsEdit();
    if (!CheckSettingsWritten(this,
                              WriteTabList(GetPathToHTCHomeSettingsXmlFileWorking(), m_current)))
        return false;
    // Reached only after a successful write, so a failed save still finds a difference and writes
    // again next time.
    m_baseline = m_current;
    return true;
}

void CTabsPage::FillTabList() {
    m_bRefilling = true;
    // Taken before the rows are deleted, as the selection goes with them; it is put back by index,
    // not by tab name.
    long selected = GetSelectedRow();
    m_tabList->DeleteAllItems();
    if (m_tabList->GetColumnCount() == 0)
        m_tabList->InsertColumn(0, "Item Name", wxLIST_FORMAT_LEFT,
                                m_tabList->GetClientSize().GetWidth());
    for (std::size_t i = 0; i < m_current.size(); ++i) {
        long row = m_tabList->InsertItem(static_cast<long>(i), m_current[i].name);
        m_tabList->CheckItem(row, m_current[i].enabled);
    }
    if (selected >= 0 && selected < m_tabList->GetItemCount())
        SelectRow(selected);
    UpdateMoveButtons();
    m_tabList->SetFocus();
    m_bRefilling = false;
}

long CTabsPage::GetSelectedRow() const {
    return m_tabList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void CTabsPage::SelectRow(long row) {
    m_tabList->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                            wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

// Of three tabs, row 0 disables Up and row 2 disables Down; a single selected tab disables both.
// Without a selection the index is -1, which leaves both enabled in a filled list, and
// MoveSelectedTab then does nothing.
void CTabsPage::UpdateMoveButtons() {
    long selected = GetSelectedRow();
    long last = m_tabList->GetItemCount() - 1;
    m_moveUp->Enable(selected != 0);
    m_moveDown->Enable(selected != last);
}

void CTabsPage::MoveSelectedTab(int by) {
    long selected = GetSelectedRow();
    long target = selected + by;
    // Refuses a move without a selection or past either end, so both indices are valid for the
    // swap.
    if (selected < 0 || target < 0 || target >= static_cast<long>(m_current.size()))
        return;
    std::swap(m_current[selected], m_current[target]);
    m_bRefilling = true;
    // The target is selected before the refill because FillTabList restores whichever row it finds
    // selected. Moving row 2 of A, B, C up gives A, C, B with row 1 selected, so repeated presses
    // carry the same tab along.
    SelectRow(target);
    m_bRefilling = false;
    FillTabList();
}

void CTabsPage::OnItemChangedTabList(wxListEvent& event) {
    long row = event.GetIndex();
    if (m_bRefilling || row < 0 || row >= static_cast<long>(m_current.size()))
        return;
    bool checked = m_tabList->IsItemChecked(row);
    // An event that brings no change ends here and leaves the selection alone.
    if (checked == m_current[row].enabled)
        return;
    m_current[row].enabled = checked;
    m_bRefilling = true;
    // Ticking a box also selects its row, so the move buttons then act on that tab.
    SelectRow(row);
    m_bRefilling = false;
}

// Space, and Return, the phone's action key, tick or untick the selected row as a tap on its
// box does: a user of the keys has no other way to show or hide a tab.
void CTabsPage::OnKeyDownTabList(wxListEvent& event) {
    const int key = event.GetKeyCode();
    const long row = GetSelectedRow();
    if (row < 0 || (key != WXK_SPACE && key != WXK_RETURN && key != WXK_NUMPAD_ENTER))
        return;
    // m_current is not touched here: CheckItem raises the checked or unchecked event, and
    // OnItemChangedTabList records the new flag.
    m_tabList->CheckItem(row, !m_tabList->IsItemChecked(row));
}

void CTabsPage::OnSelectionChangedTabList(wxListEvent&) {
    UpdateMoveButtons();
}

void CTabsPage::OnMoveUp(wxCommandEvent&) {
    MoveSelectedTab(-1);
}

void CTabsPage::OnMoveDown(wxCommandEvent&) {
    MoveSelectedTab(+1);
}
