/*
 * Fills the About page once its window is made: the controls come from the layout that the
 * constructor hands to the base page, the version label from three constants, and the list from
 * the credit lines in their array order.
 */
#include "customizer/about_page.h"

#include "customizer/name_list.h"
#include "resources/about_page_layout.h"

#include <wx/listctrl.h>
#include <wx/stattext.h>
#include <wx/xrc/xmlres.h>

namespace {

// The numbers of the program's file version.
constexpr int kVersionMajor = 0;
constexpr int kVersionMinor = 13;
constexpr int kVersionBuild = 154;

const char* const kCredits[] = {
    "Thanks to my family for their support",
    "Programming: Quentin Marsh",
    "Program icon: Lena Voss",
    "Theme files for testing: Piet Okafor",
    "...",
    "Anna Berg",
    "Colm Doyle",
    "Eszter Fodor",
    "Gus Halvorsen",
    "Ines Jansen",
    "Kai Lindqvist",
    "Mara Novak",
    "...",
    "Like the customizer? A donation keeps it going.",
};

} // namespace

CAboutPage::CAboutPage(CConfigSheet* sheet) : CConfigPage(sheet, kAboutPageLayout, 136, 142) {}

bool CAboutPage::OnInitDialog() {
    // Comes first, as the base sets up the scroll bar from the controls' laid-out places.
    CConfigPage::OnInitDialog();
    m_version = XRCCTRL(*this, kVersionText, wxStaticText);
    m_credits = XRCCTRL(*this, kCreditsList, wxListCtrl);
    // Gives "Version 0.13.154".
    m_version->SetLabel(
        wxString::Format("Version %d.%d.%d", kVersionMajor, kVersionMinor, kVersionBuild));
    FillNameList(*m_credits, {std::begin(kCredits), std::end(kCredits)});
    return false;
}
