/*
 * Shows the home items as check boxes and saves them when they changed. Flags are read from the
 * live file into m_stored, shown, and compared on save with the boxes; a difference goes to the
 * working file. Boxes, flags and kCheckBoxes share one index, so their order must agree.
 */
#include "customizer/home_page.h"

#include "customizer/message_box.h"
#include "engine/engine_files.h"
#include "resources/home_page_layout.h"

#include <wx/checkbox.h>
#include <wx/xrc/xmlres.h>

namespace {

// The box of each item; the ids do not follow the items' order.
constexpr std::array<const char*, HOME_ITEM_COUNT> kCheckBoxes = {
    kAnalogClockBox, kDigitalClockBox, kCalendarBox, kMissedCallsBox,
    kAlarmStatusBox, kLine1Box,        kLine2Box,    kLine3Box,
};

} // namespace

CHomePage::CHomePage(CConfigSheet* sheet) : CConfigPage(sheet, kHomePageLayout, 135, 141) {
    m_stored.fill(true);
}

bool CHomePage::OnInitDialog() {
    CConfigPage::OnInitDialog();
    for (int item = 0; item < HOME_ITEM_COUNT; ++item)
        m_checkBoxes[item] = XRCCTRL(*this, kCheckBoxes[item], wxCheckBox);
    ReadHomeItems(GetPathToHTCHomeSettingsXmlFileActual(), m_stored);
    for (int item = 0; item < HOME_ITEM_COUNT; ++item)
        m_checkBoxes[item]->SetValue(m_stored[item]);
    return false;
}

HomeItemFlags CHomePage::ReadCheckBoxes() const {
    HomeItemFlags flags;
    for (int item = 0; item < HOME_ITEM_COUNT; ++item)
        flags[item] = m_checkBoxes[item]->GetValue();
    return flags;
}

bool CHomePage::OnOK() {
    HomeItemFlags chosen = ReadCheckBoxes();
    // Unchanged boxes count as success without touching the working file.
    if (chosen == m_stored)
        return true;
    if (!CheckSettingsWritten(this,
                              WriteHomeItems(GetPathToHTCHomeSettingsXmlFileWorking(), chosen)))
        return false;
    // Updated only after a successful write: after a failure the boxes still differ, and the next
    // save tries again.
    m_stored = chosen;
    return true;
}
