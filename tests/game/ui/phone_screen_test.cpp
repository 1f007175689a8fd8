// Every window and box of the game on a screen of the phone's size: each one fits, every
// control can be reached, and the buttons that close a dialog share one row.
#include "game/rules/high_scores.h"
#include "game/rules/profile.h"
#include "game/ui/buy_sell_dialog.h"
#include "game/ui/commands.h"
#include "game/ui/cop_chase_dialog.h"
#include "game/ui/device_file_dialog.h"
#include "game/ui/finances_dialog.h"
#include "game/ui/gun_shop_dialog.h"
#include "game/ui/high_scores_dialog.h"
#include "game/ui/kstall_view.h"
#include "game/ui/main_frame.h"
#include "game/ui/quantity_dialogs.h"
#include "game/ui/travel_dialogs.h"
#include "resources/game_cop_chase_layout.h"
#include "resources/game_gun_shop_layout.h"
#include "resources/game_high_scores_layout.h"
#include "resources/game_main_layout.h"
#include "resources/game_trading_layout.h"
#include "tests/game/ui/game_run.h"
#include "tests/support/screen_fit.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/bookctrl.h>
#include <wx/dcmemory.h>
#include <wx/dcscreen.h>
#include <wx/display.h>
#include <wx/propdlg.h>
#include <wx/utils.h>

namespace {

// The buttons of the dialog that share its bottom row.
std::vector<wxWindow*> Buttons(wxWindow& dialog, std::initializer_list<int> ids) {
    std::vector<wxWindow*> buttons;
    for (int id : ids)
        buttons.push_back(dialog.FindWindow(id));
    return buttons;
}

void ExpectFits(wxDialog& dialog, std::initializer_list<int> closingRow) {
    SCOPED_TRACE(dialog.GetTitle().utf8_string());
    ExpectFitsScreen(dialog);
    ExpectOneRow(Buttons(dialog, closingRow));
}

// No cell is cut short: the list draws a cell's text 4 pixels in from either side.
void ExpectCellsFit(wxListCtrl* list) {
    for (long row = 0; row < list->GetItemCount(); ++row)
        for (int column = 0; column < list->GetColumnCount(); ++column) {
            const wxString text = list->GetItemText(row, column);
            EXPECT_LE(list->GetTextExtent(text).x + 8, list->GetColumnWidth(column))
                << text.utf8_string() << " in column " << column;
        }
}

// A game in Westgate late in the month, rich, with every drug for sale at its dearest.
void PlayRich(GameRun& run) {
    run.NewGame();
    CKStallDoc& doc = run.doc();
    doc.m_nDay = 27;
    doc.SetMoney(99999999, 99999999, 99999999);
    for (int drug = 0; drug < kDrugCount; ++drug) {
        doc.m_anPrice[drug] = 999999;
        doc.m_aDrugHeld[drug] = {999999, 9};
    }
    doc.m_nCoatUsed = 9 * kDrugCount;
    run.view().RefreshDisplay();
}

// What the screen shows at each edge of the window's client area, as the grey of the pixel in
// the middle of that edge. The phone screen is this program's own, so nothing else lies over
// it.
std::vector<int> EdgeGreys(wxWindow& window) {
    for (int turn = 0; turn < 10; ++turn) {
        wxMilliSleep(30);
        wxTheApp->Yield(true);
    }
    const wxRect rect(window.ClientToScreen(wxPoint(0, 0)), window.GetClientSize());
    wxBitmap picture(rect.GetSize());
    {
        wxMemoryDC memory(picture);
        wxScreenDC screen;
        memory.Blit(0, 0, rect.width, rect.height, &screen, rect.x, rect.y);
    }
    const wxImage image = picture.ConvertToImage();
    auto grey = [&](int x, int y) {
        return (image.GetRed(x, y) + image.GetGreen(x, y) + image.GetBlue(x, y)) / 3;
    };
    return {grey(rect.width / 2, 0), grey(rect.width - 1, rect.height / 2),
            grey(rect.width / 2, rect.height - 1), grey(0, rect.height / 2)};
}

TEST(PhoneScreen, IsThePhonesSize) {
    EXPECT_EQ(wxDisplay().GetGeometry().GetSize(), wxSize(240, 320));
}

TEST(PhoneScreen, MainWindowBeforeAndDuringAGame) {
    GameRun run;
    ExpectFitsScreen(run.frame());
    PlayRich(run);
    ExpectFitsScreen(run.frame());
}

TEST(PhoneScreen, DialogsOfTheMainWindow) {
    GameRun run;
    PlayRich(run);
    run.dialogs().Next<CDlgNewGame>([](CDlgNewGame& dialog) {
        ExpectFits(dialog, {wxID_OK, wxID_CANCEL});
    });
    run.Command(kNewGameCommand);
    run.dialogs().Next<CDlgJet>([](CDlgJet& dialog) {
        ExpectFits(dialog, {wxID_OK, wxID_CANCEL});
    });
    run.Click(kJetButton);
    run.dialogs().Next<CDlgBuySell>([](CDlgBuySell& dialog) {
        ExpectFits(dialog, {XRCID(kBuyDrugButton), XRCID(kSellDrugButton), XRCID(kDropDrugButton),
                            wxID_OK});
        ExpectCellsFit(Find<wxListCtrl>(dialog, kDrugsForSaleList));
        ExpectCellsFit(Find<wxListCtrl>(dialog, kYourDrugsList));
    });
    run.Click(kBuySellButton);
    // Every slot taken by the lowest result a game can end with.
    for (int slot = 1; slot <= kHighScoreSlots; ++slot) {
        const std::wstring section = L"HiScores\\" + std::to_wstring(slot);
        WriteProfileString(section, L"Name", L"Marlowe");
        WriteProfileInt(section, L"Money", -99999999);
        WriteProfileString(section, L"Alive", L"No");
    }
    run.dialogs().Next<CDlgHighScores>([](CDlgHighScores& dialog) {
        ExpectFits(dialog, {XRCID(kClearScoresButton), wxID_OK});
        ExpectCellsFit(Find<wxListCtrl>(dialog, kScoresList));
    });
    run.Command(kHighScoresCommand);
}

TEST(PhoneScreen, OpenAndSaveAs) {
    GameRun run;
    PlayRich(run);
    for (int command : {kOpenGameCommand, kSaveGameAsCommand}) {
        run.dialogs().Next<CDeviceFileDlg>([](CDeviceFileDlg& dialog) {
            ExpectFits(dialog, {wxID_OK, wxID_CANCEL});
        });
        run.Command(command);
    }
}

TEST(PhoneScreen, TheHospitalsQuestion) {
    GameRun run;
    PlayRich(run);
    run.doc().m_nDistrict = 6;
    run.doc().m_nHealth = 40;
    run.view().RefreshDisplay();
    run.dialogs().Next<wxMessageDialogBase>([](wxMessageDialogBase& box) {
        ExpectFits(box, {wxID_YES, wxID_NO});
        // Framed, so that it stands out from the game's window behind it, with or without a
        // window manager's frame around it.
        for (int grey : EdgeGreys(box))
            EXPECT_LT(grey, 100) << "top, right, bottom, left";
        Click(box.FindWindow(wxID_NO));
    });
    run.Click(kHospitalButton);
    EXPECT_EQ(run.doc().m_nHealth, 40);
}

TEST(PhoneScreen, DialogsOfTheRules) {
    GameRun run;
    PlayRich(run);
    CMainFrame* frame = &run.frame();
    CDlgFinances finances(frame, run.doc());
    run.dialogs().Run(finances, [&] { ExpectFits(finances, {wxID_OK, wxID_CANCEL}); });
    CDlgGunShop guns(frame, run.doc());
    run.dialogs().Run(guns, [&] {
        ExpectFits(guns,
                   {XRCID(kBuyGunButton), XRCID(kSellGunButton), XRCID(kDropGunButton), wxID_OK});
        ExpectCellsFit(Find<wxListCtrl>(guns, kGunsForSaleList));
        ExpectCellsFit(Find<wxListCtrl>(guns, kYourGunsList));
    });
    CDlgCopChase chase(frame, run.doc(), 999);
    run.dialogs().Run(chase, [&] {
        ExpectFits(chase, {XRCID(kRunButton), XRCID(kStayButton), XRCID(kFightButton)});
    });
    CDlgQuantity amount(frame, {L"Buying Special K",
                                L"You can afford 999999\nYou have enough room for 999",
                                L"How many do you buy?", 999999});
    run.dialogs().Run(amount, [&] { ExpectFits(amount, {wxID_OK, wxID_CANCEL}); });
    QuantityRequest sale{L"Selling Special K", L"You are carrying 999999", L"", 999999, true};
    sale.nPrice = 999999;
    sale.nAvgPrice = 1;
    CDlgSellDrugs sell(frame, sale);
    run.dialogs().Run(sell, [&] { ExpectFits(sell, {wxID_OK, wxID_CANCEL}); });
    CDlgEnterName name(frame, "Marlowe", "Number 10");
    run.dialogs().Run(name, [&] { ExpectFits(name, {wxID_OK}); });
}

TEST(PhoneScreen, EveryPageOfOptionsAndAbout) {
    GameRun run;
    PlayRich(run);
    for (int command : {kOptionsCommand, kAboutCommand}) {
        run.dialogs().Next<wxPropertySheetDialog>([&](wxPropertySheetDialog& sheet) {
            for (size_t page = 0; page < sheet.GetBookCtrl()->GetPageCount(); ++page) {
                SCOPED_TRACE(page);
                sheet.GetBookCtrl()->SetSelection(page);
                ExpectFits(sheet, {wxID_OK, wxID_CANCEL});
            }
            Click(sheet.FindWindow(wxID_CANCEL));
        });
        run.Command(command);
    }
}

} // namespace
