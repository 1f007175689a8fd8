#pragma once
// The game's one screen (form 101): the record's day, district, money, health and guns, the
// announcement log and the buttons that lead on. It holds the game record and is the host
// through which the rules show their log, boxes and dialogs. Until a game is started or
// opened it shows the splash picture instead.
#include "game/rules/game_host.h"
#include "game/rules/kstall_doc.h"

#include <wx/font.h>
#include <wx/panel.h>

#include <string>
#include <vector>

struct FileFilter;
class CHealthBar;
class CSplashScreen;
class wxButton;
class wxStaticText;
class wxTextCtrl;

class CKStallView : public wxPanel, public CGameHost {
public:
    CKStallView(wxWindow* parent, CRandomSource& random);

    CKStallDoc& GetDocument() { return m_doc; }
    // The document's file: "Kerbstall" for a new game that has none yet.
    const std::wstring& GetPathName() const { return m_strPathName; }

    void RefreshDisplay();
    // Opens a saved game; a file that does not load is refused with the game's message and
    // a new game begins in Northside instead.
    void OpenDocument(const std::wstring& path);

    // Commands of the menu, the toolbar and the accelerators.
    void OnNewGame(wxCommandEvent& event);
    void OnOpenGame(wxCommandEvent& event);
    void OnSaveGame(wxCommandEvent& event);
    void OnSaveGameAs(wxCommandEvent& event);
    void OnHighScores(wxCommandEvent& event);
    void OnOptions(wxCommandEvent& event);
    // The framework's New of the accelerators: keeps the game and shows the view afresh.
    void OnFileNew(wxCommandEvent& event);
    // The framework's Open and Save of the accelerators: as the view's, in a dialog that
    // lists every file and adds no extension.
    void OnFileOpen(wxCommandEvent& event);
    void OnFileSave(wxCommandEvent& event);

    // The rules' host.
    void AppendLog(const std::wstring& text) override;
    void SetLog(const std::wstring& text) override;
    void MessageBox(const std::wstring& text) override;
    bool AskYesNo(const std::wstring& text) override;
    std::optional<int> AskQuantity(const QuantityRequest& request) override;
    std::optional<std::wstring> EnterName(const std::wstring& name,
                                          const std::wstring& rank) override;
    void PlayGameSound(const std::wstring& path) override;
    void RunCopChase(CKStallDoc& doc, int nCops) override;

private:
    void OnInitialUpdate();
    void OnSize(wxSizeEvent& event);
    void OnJet(wxCommandEvent& event);
    void OnBuySell(wxCommandEvent& event);
    void OnFinances(wxCommandEvent& event);
    void OnGuns(wxCommandEvent& event);
    void OnHospital(wxCommandEvent& event);
    void OnEndGame(wxCommandEvent& event);

    void StartGame(int district);
    void RunEndOfGame();
    void ShowStatusControls(bool show);
    void LeaveSplash();
    void DestroySplash();
    void ApplyLastDayRule();
    void OpenFile(const FileFilter& filter);
    void SaveFileAs(const FileFilter& filter);
    // Saves to the game's file; asks for one when it has none.
    void SaveFile(const FileFilter& filter);
    void SaveTo(const std::wstring& path);

    CKStallDoc m_doc;
    std::wstring m_strPathName;
    bool m_bSplash = true;
    CSplashScreen* m_pSplash = nullptr;
    wxFont m_fontLog;
    wxTextCtrl* m_pLog = nullptr;
    // The log as it is saved; the edit shows it through LogDisplayText.
    std::wstring m_strLog;
    wxStaticText* m_staticDistrict;
    wxStaticText* m_staticDebt;
    wxStaticText* m_staticBank;
    wxStaticText* m_staticCash;
    wxStaticText* m_staticTotal;
    wxStaticText* m_staticDay;
    wxStaticText* m_staticHealth;
    wxStaticText* m_staticGuns;
    CHealthBar* m_ctlHealthBar;
    wxButton* m_btnJet;
    wxButton* m_btnEndGame;
    wxButton* m_btnBuySell;
    wxButton* m_btnFinances;
    wxButton* m_btnGuns;
    wxButton* m_btnHospital;
    // The record's values, emptied under the splash.
    std::vector<wxStaticText*> m_valueTexts;
    // What the splash hides.
    std::vector<wxWindow*> m_statusControls;
};
