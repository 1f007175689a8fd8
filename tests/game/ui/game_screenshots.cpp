// Saves a PNG of every dialog of the game, shown over a game in progress, into the folder
// given as the first argument. scripts/screenshots runs it under Xvfb, on a device of its own
// whose registry takes the sample high scores.
#include "game/rules/profile.h"
#include "game/ui/buy_sell_dialog.h"
#include "game/ui/cop_chase_dialog.h"
#include "game/ui/device_file_dialog.h"
#include "game/ui/finances_dialog.h"
#include "game/ui/gun_shop_dialog.h"
#include "game/ui/high_scores_dialog.h"
#include "game/ui/quantity_dialogs.h"
#include "game/ui/travel_dialogs.h"
#include "platform/files.h"
#include "platform/gui/ui.h"
#include "resources/game_file_dialog_layout.h"
#include "resources/game_gun_shop_layout.h"
#include "resources/game_quantity_layout.h"
#include "resources/game_trading_layout.h"
#include "tests/game/ui/dialog_host.h"
#include "tests/support/window_picture.h"

#include <wx/app.h>
#include <wx/textctrl.h>
#include <wx/treectrl.h>

#include <string>

namespace {

// A game on day 12 in the Old Quarter: a few drugs and a gun carried, a busy market.
struct SampleGame {
    SampleGame() {
        doc.m_nDay = 12;
        doc.m_nDistrict = 1;
        doc.SetMoney(23450, 4000, 8200);
        doc.m_nHealth = 74;
        const int prices[kDrugCount] = {2100, 0, 910, 7400, 28, 0, 820, 1600, 0, 1015, 160, 420};
        for (int drug = 0; drug < kDrugCount; ++drug)
            doc.m_anPrice[drug] = prices[drug];
        doc.m_anPriceState[3] = 1;
        doc.m_anPriceState[11] = 2;
        for (const auto& [drug, units, paid] :
             {std::tuple{0, 12, 1870}, {4, 40, 31}, {9, 6, 1102}}) {
            doc.m_aDrugHeld[drug] = {paid, units};
            doc.m_nCoatUsed += units;
        }
        doc.m_aGunHeld[1] = {3500, 1};
        doc.m_nGuns = 1;
        doc.m_nCoatUsed += doc.m_aGun[1].nSpace;
    }

    CCrtRandom random{12};
    DialogHost host;
    CKStallDoc doc{random, host};
};

SampleGame& Sample() {
    static SampleGame game;
    return game;
}

void Show(wxDialog* dialog, const SavePicture& save) {
    dialog->Show();
    save(dialog);
}

void ShowBuySell(const SavePicture& save) {
    auto* dialog = new CDlgBuySell(nullptr, Sample().doc);
    Find<wxListCtrl>(*dialog, kDrugsForSaleList)
        ->SetItemState(2, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Show(dialog, save);
}

// A sale row on its way to the coat, the picture under the pen above the right-hand list.
void ShowBuySellDragging(const SavePicture& save) {
    auto* dialog = new CDlgBuySell(nullptr, Sample().doc);
    dialog->Show();
    // Once the dialog was brought to the front for its picture, as a drag starts in a dialog
    // already in front.
    dialog->CallAfter([dialog] {
        auto* sale = Find<wxListCtrl>(*dialog, kDrugsForSaleList);
        wxListEvent begin(wxEVT_LIST_BEGIN_DRAG, sale->GetId());
        begin.SetEventObject(sale);
        begin.m_itemIndex = 1;
        sale->ProcessWindowEvent(begin);
        const wxRect target = Find<wxListCtrl>(*dialog, kYourDrugsList)->GetScreenRect();
        wxMouseEvent move(wxEVT_MOTION);
        move.SetPosition(dialog->ScreenToClient(target.GetPosition() + wxPoint(40, 70)));
        dialog->ProcessWindowEvent(move);
    });
    save(dialog);
}

void ShowQuantity(const SavePicture& save) {
    Show(new CDlgQuantity(nullptr,
                          {L"Buying Hashish", L"You can afford 25\nYou have enough room for 25",
                           L"How many do you buy?", 25}),
         save);
}

void ShowSellDrugs(const SavePicture& save) {
    QuantityRequest request{L"Selling Acid", L"You are carrying 12", L"", 12, true};
    request.nPrice = 2100;
    request.nAvgPrice = 1870;
    auto* dialog = new CDlgSellDrugs(nullptr, request);
    Slide(Find<wxSlider>(*dialog, kQuantitySlider), 8);
    Show(dialog, save);
}

void ShowCopChase(const SavePicture& save) {
    Show(new CDlgCopChase(nullptr, Sample().doc, 4), save);
}

void ShowFinances(const SavePicture& save) {
    Show(new CDlgFinances(nullptr, Sample().doc), save);
}

void ShowGunShop(const SavePicture& save) {
    auto* dialog = new CDlgGunShop(nullptr, Sample().doc);
    Find<wxListCtrl>(*dialog, kGunsForSaleList)
        ->SetItemState(3, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    Show(dialog, save);
}

void ShowJet(const SavePicture& save) {
    Show(new CDlgJet(nullptr, Sample().doc), save);
}

void ShowNewGame(const SavePicture& save) {
    Sample().doc.m_bGameOver = 1;
    Show(new CDlgNewGame(nullptr, Sample().doc), save);
}

void ShowEnterName(const SavePicture& save) {
    Show(new CDlgEnterName(nullptr, "Marlowe", "Number 3"), save);
}

// Eight results, the new one in the third row marked.
void ShowHighScores(const SavePicture& save) {
    const std::tuple<const wchar_t*, int, const wchar_t*> scores[] = {
        {L"Vera", 1870455, L"Yes"}, {L"Jonas", 640200, L"Yes"}, {L"Marlowe", 212340, L"Yes"},
        {L"Quint", 98000, L"No"},   {L"Ada", 41250, L"Yes"},    {L"Rook", 5100, L"Yes"},
        {L"Tess", -2300, L"No"},    {L"Bo", -5500, L"Yes"}};
    int slot = 1;
    for (const auto& [name, money, alive] : scores) {
        const std::wstring section = L"HiScores\\" + std::to_wstring(slot++);
        WriteProfileString(section, L"Name", name);
        WriteProfileInt(section, L"Money", money);
        WriteProfileString(section, L"Alive", alive);
    }
    Show(new CDlgHighScores(nullptr, Sample().host, 2), save);
}

// Save As in the device's My Documents, which holds two saved games, a name being typed.
void ShowSaveAs(const SavePicture& save) {
    ce::CreateDirectory(L"\\My Documents");
    for (const wchar_t* name : {L"\\My Documents\\northside.ksg", L"\\My Documents\\rich.ksg"})
        ce::WriteFileDurably(name, "");
    auto* dialog = new CDeviceFileDlg(nullptr, CDeviceFileDlg::Kind::Save, {L"*.ksg", L"ksg"});
    auto* tree = Find<wxTreeCtrl>(*dialog, kFileFolderTree);
    wxTreeItemIdValue cookie;
    tree->SelectItem(tree->GetFirstChild(tree->GetRootItem(), cookie));
    Find<wxTextCtrl>(*dialog, kFileNameEdit)->SetValue("westgate");
    Show(dialog, save);
}

// A box of the game, pictured from inside its modal loop.
template <long style> void ShowBox(const wxString& text, const SavePicture& save) {
    DialogScript script;
    script.Next<wxMessageDialogBase>([&](wxMessageDialogBase& box) { save(&box); });
    ce::MessageBox(nullptr, text, "Kerbstall", style);
}

void ShowQuestionBox(const SavePicture& save) {
    ShowBox<ce::MB_YESNO>("Do you pay a doctor $1500 to sew you up?", save);
}

void ShowWarningBox(const SavePicture& save) {
    ShowBox<ce::MB_OK | ce::MB_ICONEXCLAMATION>("Please enter an integer between 1 and 100.", save);
}

const Screenshot kScreenshots[] = {
    {"game-01-buy-sell", ShowBuySell},       {"game-02-buy-sell-dragging", ShowBuySellDragging},
    {"game-03-quantity", ShowQuantity},      {"game-04-sell-drugs", ShowSellDrugs},
    {"game-05-cop-chase", ShowCopChase},     {"game-06-finances", ShowFinances},
    {"game-07-gun-shop", ShowGunShop},       {"game-08-jet", ShowJet},
    {"game-09-new-game", ShowNewGame},       {"game-10-enter-name", ShowEnterName},
    {"game-11-high-scores", ShowHighScores}, {"game-12-question-box", ShowQuestionBox},
    {"game-13-warning-box", ShowWarningBox}, {"game-14-save-as", ShowSaveAs},
};

} // namespace

int main(int argc, char** argv) {
    return RunScreenshots(argc, argv, kScreenshots, LoadGameLayouts, new wxApp);
}
