#include "customizer/home_page.h"

#include "engine/engine_files.h"

#include <wx/checkbox.h>
#include <wx/xrc/xmlres.h>

namespace {

// The box of each item; the ids do not follow the items' order.
constexpr std::array<int, HOME_ITEM_COUNT> kCheckBoxIds = {
    1020, // analog clock
    1021, // digital clock
    1023, // calendar
    1022, // missed calls
    1024, // alarm status
    1025, // line 1
    1026, // line 2
    1027, // line 3
};

} // namespace

CHomePage::CHomePage(CConfigSheet* sheet) : CConfigPage(sheet, 107, 135, 141) {
    m_stored.fill(true);
}

bool CHomePage::OnInitDialog() {
    CConfigPage::OnInitDialog();
    for (int item = 0; item < HOME_ITEM_COUNT; ++item)
        m_checkBoxes[item] = wxStaticCast(FindWindow(kCheckBoxIds[item]), wxCheckBox);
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

void CHomePage::OnOK() {
    HomeItemFlags chosen = ReadCheckBoxes();
    if (chosen == m_stored)
        return;
    WriteHomeItems(GetPathToHTCHomeSettingsXmlFileWorking(), chosen);
    m_stored = chosen;
}
