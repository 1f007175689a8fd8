#pragma once
// The Themes page: the themes of the theme list, a preview of the selected one, and the
// commands to apply, add and remove themes. Applying a theme ends the sheet with OK.
#include "customizer/config_page.h"

#include <optional>
#include <string>

class wxButton;
class wxListCtrl;
class wxListEvent;
class wxStaticBitmap;

class CThemesPage : public CConfigPage {
public:
    explicit CThemesPage(CConfigSheet* sheet);

    bool OnOK() override;
    void OnSetActive() override;

protected:
    bool OnInitDialog() override;

private:
    void OnApplyTheme(wxCommandEvent& event);
    void OnAddTheme(wxCommandEvent& event);
    void OnRemoveTheme(wxCommandEvent& event);
    void OnSelChangeThemeList(wxListEvent& event);
    void FillThemeList();
    void ApplySelectedTheme();
    void RemoveTheme(const std::wstring& name);
    // Nothing when no theme is selected; a theme's name may itself be empty.
    std::optional<std::wstring> SelectedThemeName() const;
    void ShowPreview(const std::wstring& picturePath);

    int m_nPreviewWidth = 75;
    int m_nPreviewHeight = 100;
    wxStaticBitmap* m_preview = nullptr;
    wxButton* m_removeButton = nullptr;
    wxListCtrl* m_themeList = nullptr;
};
