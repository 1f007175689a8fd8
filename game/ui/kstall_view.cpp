#include "game/ui/kstall_view.h"

#include "game/rules/main_view_rules.h"
#include "game/rules/preferences.h"
#include "game/rules/saved_game.h"
#include "game/ui/buy_sell_dialog.h"
#include "game/ui/cop_chase_dialog.h"
#include "game/ui/device_file_dialog.h"
#include "game/ui/finances_dialog.h"
#include "game/ui/gun_shop_dialog.h"
#include "game/ui/health_bar.h"
#include "game/ui/high_scores_dialog.h"
#include "game/ui/kstall_app.h"
#include "game/ui/options_pages.h"
#include "game/ui/quantity_dialogs.h"
#include "game/ui/splash_screen.h"
#include "game/ui/travel_dialogs.h"
#include "platform/gui/ui.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

namespace {

// Every control of the form but End Game, which shares Jet's place.
const char* const kStatusControls[] = {
    "1064", "1027", "1069", "1001", "1065", "1004", "1070", "1019", "1066", "1021", "1071", "1023",
    "1067", "1057", "1029", "1068", "1059", "1061", "1034", "1036", "1038", "1007", "1044"};
const char* const kValueTexts[] = {"1001", "1021", "1019", "1004", "1023", "1027", "1057", "1059"};

wxString Caption() {
    return wxTheApp->GetAppDisplayName();
}

template <class Control> Control* Find(wxWindow* view, const char* id) {
    return static_cast<Control*>(view->FindWindow(XRCID(id)));
}

// The device file chosen in the game's file dialog, or nothing when it was cancelled.
std::optional<std::wstring> ChooseGameFile(wxWindow* parent, CDeviceFileDlg::Kind kind) {
    CDeviceFileDlg dialog(parent, kind, L"ksg");
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return dialog.GetPath();
}

} // namespace

CKStallView::CKStallView(wxWindow* parent, CRandomSource& random) : m_doc(random, *this) {
    wxXmlResource::Get()->LoadPanel(this, parent, "101");
    m_pLog = Find<wxTextCtrl>(this, "1061");
    m_fontLog = wxFont(wxFontInfo(wxSize(0, 12)).Family(wxFONTFAMILY_SWISS).FaceName("Arial"));
    Bind(wxEVT_SIZE, &CKStallView::OnSize, this);
    Bind(wxEVT_BUTTON, &CKStallView::OnJet, this, XRCID("1034"));
    Bind(wxEVT_BUTTON, &CKStallView::OnEndGame, this, XRCID("1040"));
    Bind(wxEVT_BUTTON, &CKStallView::OnBuySell, this, XRCID("1036"));
    Bind(wxEVT_BUTTON, &CKStallView::OnFinances, this, XRCID("1038"));
    Bind(wxEVT_BUTTON, &CKStallView::OnGuns, this, XRCID("1007"));
    Bind(wxEVT_BUTTON, &CKStallView::OnHospital, this, XRCID("1044"));
    OnInitialUpdate();
}

// A document starts with no log. The last-day rule comes with the record's display.
void CKStallView::OnInitialUpdate() {
    m_pLog->SetFont(m_fontLog);
    SetLog(L"");
    RefreshDisplay();
}

void CKStallView::OnSize(wxSizeEvent& event) {
    event.Skip();
    // The form never scrolls; the splash covers it whole.
    if (m_pSplash)
        m_pSplash->SetSize(GetClientSize());
}

void CKStallView::SetText(const char* id, const wxString& text) {
    Find<wxStaticText>(this, id)->SetLabelText(text);
}

void CKStallView::RefreshDisplay() {
    auto* healthBar = Find<CHealthBar>(this, "1029");
    if (m_bSplash) {
        for (const char* id : kValueTexts)
            SetText(id, "");
        healthBar->SetValue(100);
        for (const char* id : {"1034", "1038", "1007", "1044", "1036"})
            FindWindow(XRCID(id))->Disable();
        ShowStatusControls(false);
        if (!m_pSplash) {
            m_pSplash = new CSplashScreen(this);
            m_pSplash->Raise();
            m_pSplash->Refresh();
        }
        return;
    }
    ShowStatusControls(true);
    FindWindow(XRCID("1038"))->Enable(IsServiceOpen(m_doc, Service::Finances));
    FindWindow(XRCID("1007"))->Enable(IsServiceOpen(m_doc, Service::Guns));
    FindWindow(XRCID("1044"))->Enable(IsServiceOpen(m_doc, Service::Hospital));
    FindWindow(XRCID("1034"))->Enable();
    FindWindow(XRCID("1036"))->Enable();
    SetText("1001", m_doc.m_aDistrict[m_doc.m_nDistrict].strName);
    SetText("1021", MoneyText(m_doc.m_nDebt));
    SetText("1019", MoneyText(m_doc.m_nBank));
    SetText("1004", MoneyText(m_doc.m_nCash));
    SetText("1023", MoneyText(m_doc.m_nTotal));
    SetText("1027", DayText(m_doc));
    SetText("1057", std::to_wstring(m_doc.m_nHealth));
    healthBar->SetValue(std::clamp(m_doc.m_nHealth, 0, 100));
    SetText("1059", std::to_wstring(m_doc.m_nGuns));
    ApplyLastDayRule();
}

void CKStallView::ApplyLastDayRule() {
    // Jet and End Game share one place: exactly one of them shows in a game.
    const bool endGame = ShowsEndGame(m_doc);
    FindWindow(XRCID("1034"))->Show(!endGame);
    FindWindow(XRCID("1040"))->Show(endGame);
}

void CKStallView::ShowStatusControls(bool show) {
    for (const char* id : kStatusControls)
        FindWindow(XRCID(id))->Show(show);
}

void CKStallView::LeaveSplash() {
    m_bSplash = false;
    DestroySplash();
}

void CKStallView::DestroySplash() {
    if (!m_pSplash)
        return;
    m_pSplash->Destroy();
    m_pSplash = nullptr;
}

// The dialogs are made without a parent, as the game's are, and so stand over the main window.
void CKStallView::OnNewGame(wxCommandEvent&) {
    // After a finished game the dialog's Cancel reads Exit.
    CDlgNewGame dialog(nullptr, m_doc);
    if (dialog.ShowModal() == wxID_OK)
        StartGame(dialog.GetDistrict());
    else if (m_doc.m_bGameOver)
        wxGetApp().EndProgram();
}

void CKStallView::StartGame(int district) {
    m_doc.m_nDistrict = district;
    m_strPathName = L"Kerbstall";
    SetLog(L"");
    m_doc.ResetGame();
    LeaveSplash();
    RefreshDisplay();
}

void CKStallView::OnJet(wxCommandEvent&) {
    CDlgJet dialog(nullptr, m_doc);
    if (dialog.ShowModal() == wxID_OK) {
        SetLog(L"");
        m_doc.TravelTo(dialog.GetDestination());
    }
    if (m_doc.m_nHealth > 0) {
        RefreshDisplay();
        WarnIfOneDayLeft(m_doc);
    } else {
        RunEndOfGame(); // killed on the way
    }
}

void CKStallView::OnBuySell(wxCommandEvent&) {
    CDlgBuySell(nullptr, m_doc).ShowModal();
    if (m_doc.m_nHealth > 0)
        RefreshDisplay();
    else
        RunEndOfGame();
}

void CKStallView::OnFinances(wxCommandEvent&) {
    // Only Done writes the dialog's money back, closing borrowing for the day after a loan.
    if (CDlgFinances(nullptr, m_doc).ShowModal() == wxID_OK)
        RefreshDisplay();
}

void CKStallView::OnGuns(wxCommandEvent&) {
    CDlgGunShop(nullptr, m_doc).ShowModal();
    RefreshDisplay();
}

void CKStallView::OnHospital(wxCommandEvent&) {
    if (VisitHospital(m_doc))
        RefreshDisplay();
}

void CKStallView::OnHighScores(wxCommandEvent&) {
    CDlgHighScores(nullptr, *this).ShowModal();
}

void CKStallView::OnEndGame(wxCommandEvent&) {
    RunEndOfGame();
}

void CKStallView::RunEndOfGame() {
    const int row = EndGame(m_doc);
    CDlgHighScores(nullptr, *this, row).ShowModal();
    // The next game, or the end of the program.
    wxCommandEvent newGame;
    OnNewGame(newGame);
}

void CKStallView::OnOptions(wxCommandEvent&) {
    GameOptions options = OptionsOf(m_doc);
    if (RunOptionsSheet(this, options))
        ApplyOptions(m_doc, options);
}

void CKStallView::OnFileNew(wxCommandEvent&) {
    // The framework's new document keeps every value of the record; only its file is gone.
    m_strPathName.clear();
    OnInitialUpdate();
}

void CKStallView::OpenDocument(const std::wstring& path) {
    const auto bytes = ReadGameFile(path);
    std::wstring log;
    if (LoadGame(m_doc, bytes ? *bytes : std::vector<std::uint8_t>{}, log)) {
        m_strPathName = path;
        SetLog(log);
    } else {
        // A new game began instead; it has no file yet.
        m_strPathName = L"Kerbstall";
    }
    LeaveSplash();
    RefreshDisplay();
    WarnIfOneDayLeft(m_doc);
}

void CKStallView::OnOpenGame(wxCommandEvent&) {
    if (const auto path = ChooseGameFile(this, CDeviceFileDlg::Kind::Open))
        OpenDocument(*path);
}

void CKStallView::SaveTo(const std::wstring& path) {
    if (!WriteGameFile(path, StoreGame(m_doc, m_pLog->GetValue().ToStdWstring())))
        MessageBox(L"Unable to save the game.");
}

void CKStallView::OnSaveGameAs(wxCommandEvent&) {
    const auto path = ChooseGameFile(this, CDeviceFileDlg::Kind::Save);
    if (!path)
        return;
    m_strPathName = *path;
    SaveTo(m_strPathName);
}

void CKStallView::OnSaveGame(wxCommandEvent& event) {
    if (NeedsSaveName(m_strPathName))
        OnSaveGameAs(event);
    else
        SaveTo(m_strPathName);
}

void CKStallView::AppendLog(const std::wstring& text) {
    m_pLog->ChangeValue(m_pLog->GetValue() + text);
}

void CKStallView::SetLog(const std::wstring& text) {
    m_pLog->ChangeValue(text);
}

void CKStallView::MessageBox(const std::wstring& text) {
    ce::MessageBox(ce::GetMainWindow(), text, Caption(), ce::MB_OK);
}

bool CKStallView::AskYesNo(const std::wstring& text) {
    return ce::MessageBox(ce::GetMainWindow(), text, Caption(), ce::MB_YESNO) == ce::IDYES;
}

std::optional<int> CKStallView::AskQuantity(const QuantityRequest& request) {
    return AskQuantityDialog(nullptr, request);
}

std::optional<std::wstring> CKStallView::EnterName(const std::wstring& name,
                                                   const std::wstring& rank) {
    return AskPlayerName(nullptr, name, rank);
}

void CKStallView::PlayGameSound(const std::wstring& path) {
    wxGetApp().PlayGameSound(path);
}

void CKStallView::RunCopChase(CKStallDoc& doc, int nCops) {
    CDlgCopChase(nullptr, doc, nCops).ShowModal();
}
