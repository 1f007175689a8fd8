#pragma once
// The Home page: one check box per item of the home screen's home tab. Its save writes the
// items into the working copy when the boxes differ from what was last read or written.
#include "customizer/config_page.h"

#include "engine/home_items.h"

class wxCheckBox;

class CHomePage : public CConfigPage {
public:
    explicit CHomePage(CConfigSheet* sheet);

    bool OnOK() override;

protected:
    bool OnInitDialog() override;

private:
    HomeItemFlags ReadCheckBoxes() const;

    // All shown until the live file is read, which leaves them so when it has disappeared.
    HomeItemFlags m_stored;
    std::array<wxCheckBox*, HOME_ITEM_COUNT> m_checkBoxes{}; // indexed by HomeItem
};
