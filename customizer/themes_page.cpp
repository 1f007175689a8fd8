/*
 * Drives the page from the text of the selected row: that text is the theme's name, and preview,
 * apply and remove each look the theme up by it. The list is filled when the page becomes active
 * and again after an add or a remove, so the rows follow the theme list and not the page's own
 * bookkeeping. Apply, whether from its button or from the sheet's OK, ends the sheet. The
 * preview's size is taken once from the Remove button, before the first picture is shown, and
 * every later picture is scaled to it.
 */
#include "customizer/themes_page.h"

#include "customizer/file_browser_dialog.h"
#include "customizer/message_box.h"
#include "customizer/name_list.h"
#include "customizer/theme_preview.h"
#include "engine/apply_theme.h"
#include "engine/engine_files.h"
#include "engine/theme_archive.h"
#include "engine/theme_list.h"
#include "platform/files.h"
#include "platform/gui/ui.h"
#include "resources/themes_page_layout.h"

#include <wx/button.h>
#include <wx/listctrl.h>
#include <wx/statbmp.h>
#include <wx/xrc/xmlres.h>

CThemesPage::CThemesPage(CConfigSheet* sheet) : CConfigPage(sheet, kThemesPageLayout, 134, 140) {}

bool CThemesPage::OnInitDialog() {
    CConfigPage::OnInitDialog();
    m_themeList = XRCCTRL(*this, kThemeList, wxListCtrl);
    m_preview = XRCCTRL(*this, kPreviewPicture, wxStaticBitmap);
    m_removeButton = XRCCTRL(*this, kRemoveThemeButton, wxButton);
    Bind(wxEVT_BUTTON, &CThemesPage::OnApplyTheme, this, XRCID(kApplyThemeButton));
    Bind(wxEVT_BUTTON, &CThemesPage::OnAddTheme, this, XRCID(kAddThemeButton));
    m_removeButton->Bind(wxEVT_BUTTON, &CThemesPage::OnRemoveTheme, this);
    m_themeList->Bind(wxEVT_LIST_ITEM_SELECTED, &CThemesPage::OnSelChangeThemeList, this);

    ce::WaitCursor wait;
    // A button 75 pixels wide gives a preview of 75 x 100. Both members must be set before
    // ShowPreview, which scales the picture and sizes the control by them.
    wxSize size = PreviewSizeFor(m_removeButton->GetSize().GetWidth());
    m_nPreviewWidth = size.GetWidth();
    m_nPreviewHeight = size.GetHeight();
    ShowPreview(GetPathToNullThemePreview());
    // The preview stands below the layout's extent, and the page must scroll to all of it.
    ContentsResized();
    return false;
}

void CThemesPage::OnSetActive() {
    FillThemeList();
}

bool CThemesPage::OnOK() {
    // The sheet's OK reaches every created page; only the page on show applies a theme.
    if (IsShownOnScreen())
        ApplySelectedTheme();
    return true;
}

void CThemesPage::OnApplyTheme(wxCommandEvent&) {
    ApplySelectedTheme();
}

// Without a selected row this returns before EndSheet, so nothing is applied and the sheet is not
// ended here.
void CThemesPage::ApplySelectedTheme() {
    std::optional<std::wstring> name = SelectedThemeName();
    if (!name)
        return;
    ApplyThemeByName(*name);
    EndSheet(wxID_OK);
}

void CThemesPage::OnAddTheme(wxCommandEvent&) {
    CFileBrowserDlg browser(this, "\\", "v2dct|zip");
    if (browser.ShowModal() != wxID_OK)
        return;
    ce::WaitCursor wait;
    std::wstring path = browser.GetSelectedPath().ToStdWstring();
    if (!FileExists(path))
        return;
    // Tested before the theme list is touched, so a refused archive leaves no entry behind.
    if (!ArchiveHasThemeFiles(path)) {
        AppMessageBox(this,
                      "Unable to find HTCHomeSettings.xml or a hh_* file in the selected "
                      "archive.\nAborting import.",
                      ce::MB_OK);
        return;
    }
    // The refill follows whether or not the write succeeded, so the rows show what the theme list
    // really holds.
    CheckSettingsWritten(this, AddThemeToList(path));
    FillThemeList();
}

void CThemesPage::OnRemoveTheme(wxCommandEvent&) {
    std::optional<std::wstring> name = SelectedThemeName();
    if (!name)
        return;
    {
        ce::WaitCursor wait;
        RemoveTheme(*name);
    }
    FillThemeList();
}

// An archive directly in the Themes folder gets one question, and a yes removes both entry and
// file. Any other archive gets two, so its entry can go while the file stays.
void CThemesPage::RemoveTheme(const std::wstring& name) {
    // Looked up while the name is still listed, because the path is needed for the deletion after
    // the entry has gone.
    std::wstring path = GetThemePathByName(name);
    if (!FileExists(path))
        return;
    if (ArchiveLiesInThemesFolder(path)) {
        if (AppMessageBox(this,
                          "To remove a file from the themes directory you must delete it.\nAre "
                          "you sure you want to delete this theme file?",
                          ce::MB_YESNO) == ce::IDYES &&
            // A file still listed is kept, so that the list never names one that is gone.
            CheckSettingsWritten(this, RemoveThemeFromList(name)))
            ce::DeleteFile(path);
        return;
    }
    // The order of the tests matters: a "no" stops before the list is written, and a failed write
    // stops before the file's deletion is offered.
    if (AppMessageBox(this, "Are you sure that you would like to remove this theme from your list?",
                      ce::MB_YESNO) != ce::IDYES ||
        !CheckSettingsWritten(this, RemoveThemeFromList(name)))
        return;
    if (AppMessageBox(this, "Would you like to delete the theme file?", ce::MB_YESNO) == ce::IDYES)
        ce::DeleteFile(path);
}

void CThemesPage::OnSelChangeThemeList(wxListEvent&) {
    std::optional<std::wstring> name = SelectedThemeName();
    if (!name)
        return;
    ce::WaitCursor wait;
    ShowPreview(GetThemePreviewByName(*name));
}

void CThemesPage::FillThemeList() {
    ce::WaitCursor wait;
    std::vector<std::wstring> names;
    GetThemeNames(&names);
    FillNameList(*m_themeList, {names.begin(), names.end()});
}

// The row's text goes unchanged into the lookups by name, so the rows must show the exact names
// and no decorated form of them.
std::optional<std::wstring> CThemesPage::SelectedThemeName() const {
    std::optional<long> row = SelectedRow(*m_themeList);
    if (!row)
        return std::nullopt;
    return m_themeList->GetItemText(*row).ToStdWstring();
}

void CThemesPage::ShowPreview(const std::wstring& picturePath) {
    wxImage thumbnail = LoadPreviewImage(picturePath, m_nPreviewWidth, m_nPreviewHeight);
    // A wxBitmap cannot be made from an invalid image, so a missing or undecodable picture clears
    // the control through wxNullBitmap instead.
    m_preview->SetBitmap(thumbnail.IsOk() ? wxBitmap(thumbnail) : wxNullBitmap);
    // Every thumbnail has the preview's size, so the place stays the same without a picture.
    m_preview->SetSize(m_nPreviewWidth, m_nPreviewHeight);
}
