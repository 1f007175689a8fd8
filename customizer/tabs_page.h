#pragma once
// The Tabs page: the home screen's tabs in their order, each with a check box for whether it
// is shown, and Move Up / Move Down for the selected one. Its save writes the new order and
// states into the working copy when they differ from what was last read or written.
#include "customizer/config_page.h"
#include "customizer/tab_list.h"

class wxButton;
class wxListCtrl;
class wxListEvent;

class CTabsPage : public CConfigPage {
public:
    explicit CTabsPage(CConfigSheet* sheet);

    bool OnOK() override;

protected:
    bool OnInitDialog() override;

private:
    void FillTabList();
    long GetSelectedRow() const;
    void SelectRow(long row);
    void UpdateMoveButtons();
    void MoveSelectedTab(int by);
    void OnItemChangedTabList(wxListEvent& event);
    void OnKeyDownTabList(wxListEvent& event);
    void OnSelectionChangedTabList(wxListEvent& event);
    void OnMoveUp(wxCommandEvent& event);
    void OnMoveDown(wxCommandEvent& event);

    // Set while the page itself changes the list's rows, so that is not taken for the user.
    bool m_bRefilling = false;
    TabList m_current;  // as the user arranged them; row i shows entry i
    TabList m_baseline; // as last read from the live file or written to the working copy
    wxListCtrl* m_tabList = nullptr;
    wxButton* m_moveUp = nullptr;
    wxButton* m_moveDown = nullptr;
};
