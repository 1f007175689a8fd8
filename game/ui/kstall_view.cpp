/*
 * Shows the game record and runs the player's commands on it. The usual path is that a modal
 * dialog or a rule changes m_doc, then RefreshDisplay copies the record into the controls; where
 * health has run out, RunEndOfGame takes over with the scores and the next game. The view is also
 * the rules' host, so text logged during a rule call comes back through AppendLog. m_bSplash
 * chooses between the splash and the status form, and must be cleared through LeaveSplash before
 * the refresh that is to show a game.
 */
#include "game/ui/kstall_view.h"

#include "game/rules/main_view_rules.h"
#include "game/rules/preferences.h"
#include "game/rules/saved_game.h"
#include "game/ui/buy_sell_dialog.h"
#include "game/ui/cop_chase_dialog.h"
#include "game/ui/device_file_dialog.h"
#include "game/ui/finances_dialog.h"
#include "game/ui/game_dialog.h"
#include "game/ui/gun_shop_dialog.h"
#include "game/ui/health_bar.h"
#include "game/ui/high_scores_dialog.h"
#include "game/ui/kstall_app.h"
#include "game/ui/options_pages.h"
#include "game/ui/quantity_dialogs.h"
#include "game/ui/splash_screen.h"
#include "game/ui/travel_dialogs.h"
#include "platform/gui/ui.h"
#include "resources/game_main_layout.h"

#include <algorithm>

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/xrc/xmlres.h>

namespace {

// Every control of the form but End Game, which shares Jet's place.
const char* const kStatusControls[] = {
    kDayLabel,    kDayText,       kDistrictLabel,  kDistrictText, kCashLabel,     kCashText,
    kBankLabel,   kBankText,      kDebtLabel,      kDebtText,     kTotalLabel,    kTotalText,
    kHealthLabel, kHealthText,    kHealthBar,      kGunsLabel,    kGunsText,      kLogEdit,
    kJetButton,   kBuySellButton, kFinancesButton, kGunsButton,   kHospitalButton};

wxString Caption() {
    return wxTheApp->GetAppDisplayName();
}

// The cast is unchecked, so Control must match the class the layout gives this id. FindWindow
// returns null when the form has no such control.
template <class Control> Control* Find(wxWindow* view, const char* id) {
    return static_cast<Control*>(view->FindWindow(XRCID(id)));
}

// The view's File commands list saved games and name a file so; the framework's Open and
// Save list every file and take a name as typed.
const FileFilter kSavedGames{L"*.ksg", L"ksg"};
const FileFilter kEveryFile{L"*", L""};

// The device file chosen in the game's file dialog, or nothing when it was cancelled.
std::optional<std::wstring> ChooseGameFile(wxWindow* parent, CDeviceFileDlg::Kind kind,
                                           const FileFilter& filter) {
    CDeviceFileDlg dialog(parent, kind, filter);
    if (dialog.ShowModal() != wxID_OK)
        return std::nullopt;
    return dialog.GetPath();
}

} // namespace

// m_doc receives this view as its host while no control exists yet; SetLog and AppendLog work only
// after m_pLog is found below.
CKStallView::CKStallView(wxWindow* parent, CRandomSource& random) : m_doc(random, *this) {
    wxXmlResource::Get()->LoadPanel(this, parent, kMainForm);
    m_pLog = Find<wxTextCtrl>(this, kLogEdit);
    m_staticDistrict = Find<wxStaticText>(this, kDistrictText);
    m_staticDebt = Find<wxStaticText>(this, kDebtText);
    m_staticBank = Find<wxStaticText>(this, kBankText);
    m_staticCash = Find<wxStaticText>(this, kCashText);
    m_staticTotal = Find<wxStaticText>(this, kTotalText);
    m_staticDay = Find<wxStaticText>(this, kDayText);
    m_staticHealth = Find<wxStaticText>(this, kHealthText);
    m_staticGuns = Find<wxStaticText>(this, kGunsText);
    m_ctlHealthBar = Find<CHealthBar>(this, kHealthBar);
    m_btnJet = Find<wxButton>(this, kJetButton);
    m_btnEndGame = Find<wxButton>(this, kEndGameButton);
    m_btnBuySell = Find<wxButton>(this, kBuySellButton);
    m_btnFinances = Find<wxButton>(this, kFinancesButton);
    m_btnGuns = Find<wxButton>(this, kGunsButton);
    m_btnHospital = Find<wxButton>(this, kHospitalButton);
    m_valueTexts = {m_staticDistrict, m_staticDebt, m_staticBank,   m_staticCash,
                    m_staticTotal,    m_staticDay,  m_staticHealth, m_staticGuns};
    for (const char* id : kStatusControls)
        m_statusControls.push_back(FindWindow(XRCID(id)));
    m_fontLog = wxFont(wxFontInfo(wxSize(0, 12)).Family(wxFONTFAMILY_SWISS).FaceName("Arial"));
    // Before the splash is made: it covers the view whole, whatever the area.
    FitToClientArea(*this, {m_pLog});
    Bind(wxEVT_SIZE, &CKStallView::OnSize, this);
    m_btnJet->Bind(wxEVT_BUTTON, &CKStallView::OnJet, this);
    m_btnEndGame->Bind(wxEVT_BUTTON, &CKStallView::OnEndGame, this);
    m_btnBuySell->Bind(wxEVT_BUTTON, &CKStallView::OnBuySell, this);
    m_btnFinances->Bind(wxEVT_BUTTON, &CKStallView::OnFinances, this);
    m_btnGuns->Bind(wxEVT_BUTTON, &CKStallView::OnGuns, this);
    m_btnHospital->Bind(wxEVT_BUTTON, &CKStallView::OnHospital, this);
    // Comes last because it writes through the pointers found above and, with m_bSplash still
    // true, makes the splash.
    OnInitialUpdate();
}

// A document starts with no log. The last-day rule comes with the record's display.
void CKStallView::OnInitialUpdate() {
    // The font goes first: SetLog measures a character in the control's current font to find the
    // row length.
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

// Can be called repeatedly: it rewrites the controls from m_doc, or under the splash blanks them
// and returns before reading the record.
void CKStallView::RefreshDisplay() {
    if (m_bSplash) {
        for (wxStaticText* value : m_valueTexts)
            value->SetLabelText("");
        m_ctlHealthBar->SetValue(100);
        for (wxButton* button : {m_btnJet, m_btnFinances, m_btnGuns, m_btnHospital, m_btnBuySell})
            button->Disable();
        ShowStatusControls(false);
        if (!m_pSplash) {
            m_pSplash = new CSplashScreen(this);
            m_pSplash->Raise();
            m_pSplash->Refresh();
        }
        return;
    }
    ShowStatusControls(true);
    m_btnFinances->Enable(IsServiceOpen(m_doc, Service::Finances));
    m_btnGuns->Enable(IsServiceOpen(m_doc, Service::Guns));
    m_btnHospital->Enable(IsServiceOpen(m_doc, Service::Hospital));
    m_btnJet->Enable();
    m_btnBuySell->Enable();
    m_staticDistrict->SetLabelText(m_doc.m_aDistrict[m_doc.m_nDistrict].strName);
    m_staticDebt->SetLabelText(MoneyText(m_doc.m_nDebt));
    m_staticBank->SetLabelText(MoneyText(m_doc.m_nBank));
    m_staticCash->SetLabelText(MoneyText(m_doc.m_nCash));
    m_staticTotal->SetLabelText(MoneyText(m_doc.m_nTotal));
    m_staticDay->SetLabelText(DayText(m_doc));
    m_staticHealth->SetLabelText(std::to_wstring(m_doc.m_nHealth));
    // The bar does not limit its own fill, so health outside 0 to 100 is cut here: -5 draws as 0
    // and 130 as 100. The text above keeps the real number.
    m_ctlHealthBar->SetValue(std::clamp(m_doc.m_nHealth, 0, 100));
    m_staticGuns->SetLabelText(std::to_wstring(m_doc.m_nGuns));
    // Must follow ShowStatusControls(true), which also shows Jet; when End Game is due, this hides
    // Jet again and puts End Game in its place.
    ApplyLastDayRule();
}

void CKStallView::ApplyLastDayRule() {
    // Jet and End Game share one place: exactly one of them shows in a game.
    const bool endGame = ShowsEndGame(m_doc);
    m_btnJet->Show(!endGame);
    m_btnEndGame->Show(endGame);
}

void CKStallView::ShowStatusControls(bool show) {
    for (wxWindow* control : m_statusControls)
        control->Show(show);
}

void CKStallView::LeaveSplash() {
    m_bSplash = false;
    DestroySplash();
}

void CKStallView::DestroySplash() {
    if (!m_pSplash)
        return;
    m_pSplash->Destroy();
    // OnSize and RefreshDisplay test this pointer, so it must not outlast the window.
    m_pSplash = nullptr;
}

// The dialogs are made without a parent, as the game's are, and so stand over the main window.
void CKStallView::OnNewGame(wxCommandEvent&) {
    // After a finished game the dialog's Cancel reads Exit.
    CDlgNewGame dialog(nullptr, m_doc);
    // Cancel leaves the record and the display as they were unless the game is over; then it ends
    // the program.
    if (dialog.ShowModal() == wxID_OK)
        StartGame(dialog.GetDistrict());
    else if (m_doc.m_bGameOver)
        wxGetApp().EndProgram();
}

void CKStallView::StartGame(int district) {
    m_doc.m_nDistrict = district;
    m_strPathName = L"Kerbstall";
    // Emptied before ResetGame, so that whatever the reset logs through the host is kept.
    SetLog(L"");
    m_doc.ResetGame();
    LeaveSplash();
    RefreshDisplay();
}

void CKStallView::OnJet(wxCommandEvent&) {
    CDlgJet dialog(nullptr, m_doc);
    if (dialog.ShowModal() == wxID_OK) {
        // Clears the old log before the journey, so that text logged during TravelTo stays on
        // screen.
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
    // Read once the dialog has closed, when the record holds its outcome; 0 or less ends the game
    // as it does after a journey.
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
    // Refreshes whatever the dialog returns, because the shop changes the record as it goes rather
    // than at its close.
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

// Jet, dealing and the End Game button all finish here. EndGame returns the row to mark in the
// score list; -1 or a row past the end marks none.
void CKStallView::RunEndOfGame() {
    const int row = EndGame(m_doc);
    CDlgHighScores(nullptr, *this, row).ShowModal();
    // The next game, or the end of the program.
    wxCommandEvent newGame;
    OnNewGame(newGame);
}

void CKStallView::OnOptions(wxCommandEvent&) {
    // The sheet edits a copy; the record changes only if RunOptionsSheet returns true.
    GameOptions options = OptionsOf(m_doc);
    if (RunOptionsSheet(this, options))
        ApplyOptions(m_doc, options);
}

void CKStallView::OnFileNew(wxCommandEvent&) {
    // The framework's new document keeps every value of the record; only its file is gone.
    m_strPathName.clear();
    // m_bSplash keeps its value, so a view still under the splash stays there.
    OnInitialUpdate();
}

void CKStallView::OpenDocument(const std::wstring& path) {
    const auto bytes = ReadGameFile(path);
    std::wstring log;
    // A file that could not be read goes in as no bytes, so an unreadable file and bad contents
    // are both left to LoadGame to judge.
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
    OpenFile(kSavedGames);
}

void CKStallView::OnFileOpen(wxCommandEvent&) {
    OpenFile(kEveryFile);
}

void CKStallView::OpenFile(const FileFilter& filter) {
    if (const auto path = ChooseGameFile(this, CDeviceFileDlg::Kind::Open, filter))
        OpenDocument(*path);
}

void CKStallView::SaveTo(const std::wstring& path) {
    if (!WriteGameFile(path, StoreGame(m_doc, m_strLog)))
        MessageBox(L"Unable to save the game.");
}

void CKStallView::OnSaveGameAs(wxCommandEvent&) {
    SaveFileAs(kSavedGames);
}

void CKStallView::SaveFileAs(const FileFilter& filter) {
    const auto path = ChooseGameFile(this, CDeviceFileDlg::Kind::Save, filter);
    if (!path)
        return;
    // Stored before writing, so the next Save goes to this file without asking, unless
    // NeedsSaveName wants another name.
    m_strPathName = *path;
    SaveTo(m_strPathName);
}

void CKStallView::OnSaveGame(wxCommandEvent&) {
    SaveFile(kSavedGames);
}

void CKStallView::OnFileSave(wxCommandEvent&) {
    SaveFile(kEveryFile);
}

void CKStallView::SaveFile(const FileFilter& filter) {
    if (NeedsSaveName(m_strPathName))
        SaveFileAs(filter);
    else
        SaveTo(m_strPathName);
}

void CKStallView::AppendLog(const std::wstring& text) {
    // Built from m_strLog and not from the edit, whose text has been through LogDisplayText and is
    // not what gets saved.
    SetLog(m_strLog + text);
}

void CKStallView::SetLog(const std::wstring& text) {
    m_strLog = text;
    // As many characters as a row holds of the narrowest.
    const int narrowest = std::max(1, m_pLog->GetTextExtent(".").x);
    // An edit 180 pixels wide with a 3-pixel dot gives 60 characters. The lower bound of 1 on the
    // dot's width keeps the division valid; the one on the result covers an edit that has no width
    // yet.
    const int rowChars = std::max(1, m_pLog->GetClientSize().x / narrowest);
    m_pLog->ChangeValue(LogDisplayText(m_strLog, rowChars));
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
    // Blocks until the chase dialog closes; its result is dropped, so the caller can learn the
    // outcome only from doc.
    CDlgCopChase(nullptr, doc, nCops).ShowModal();
}
