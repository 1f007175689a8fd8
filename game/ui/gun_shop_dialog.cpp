/*
 * Buys, sells and drops guns straight on the document, so a trade stands as soon as it is made and
 * closing the dialog undoes nothing. The lists are views: each row carries its gun's index in
 * m_aGun as item data, which the handlers read back to tell the rules which gun is meant. After a
 * trade the cash, coat and buttons are set again from the document.
 */
#include "game/ui/gun_shop_dialog.h"

#include "game/rules/gun_shop.h"
#include "game/rules/kstall_doc.h"
#include "game/rules/trading.h"
#include "game/ui/game_dialog.h"
#include "resources/game_gun_shop_layout.h"

#include <wx/xrc/xmlres.h>

CDlgGunShop::CDlgGunShop(wxWindow* parent, CKStallDoc& doc) : m_doc(doc) {
    LoadGameDialog(*this, parent, kGunShopDialog, wxSize(136, 184));
    m_btnDrop = XRCCTRL(*this, kDropGunButton, wxButton);
    m_btnSell = XRCCTRL(*this, kSellGunButton, wxButton);
    m_btnBuy = XRCCTRL(*this, kBuyGunButton, wxButton);
    m_listHolding = XRCCTRL(*this, kYourGunsList, wxListCtrl);
    m_listSale = XRCCTRL(*this, kGunsForSaleList, wxListCtrl);
    FitToClientArea(*this, {m_listHolding, m_listSale});
    m_staticCoat = XRCCTRL(*this, kGunShopCoatText, wxStaticText);
    m_staticCash = XRCCTRL(*this, kGunShopCashText, wxStaticText);

    // Comes before the lists, labels and buttons are filled, as they read the document it is
    // given.
    OpenGunShop(m_doc);
    // Name gives no widest value and so takes the width left over, while Price is sized to fit
    // "$99999".
    AddColumns(*m_listSale, {{"Name", wxLIST_FORMAT_LEFT},
                             {"Price", wxLIST_FORMAT_RIGHT, "$99999"},
                             {"S", wxLIST_FORMAT_CENTRE, "99"},
                             {"D", wxLIST_FORMAT_CENTRE, "99"}});
    AddColumns(*m_listHolding, {{"Name", wxLIST_FORMAT_LEFT},
                                {"Price", wxLIST_FORMAT_RIGHT, "99999"},
                                {"#", wxLIST_FORMAT_CENTRE, "99"}});
    UpdateCashAndCoat();
    FillLists();
    UpdateGunButtons();

    Bind(wxEVT_BUTTON, &CDlgGunShop::OnBuy, this, XRCID(kBuyGunButton));
    Bind(wxEVT_BUTTON, &CDlgGunShop::OnSell, this, XRCID(kSellGunButton));
    Bind(wxEVT_BUTTON, &CDlgGunShop::OnDrop, this, XRCID(kDropGunButton));
}

void CDlgGunShop::UpdateCashAndCoat() {
    m_staticCash->SetLabel(CashText(m_doc));
    m_staticCoat->SetLabel(CoatText(m_doc));
}

void CDlgGunShop::FillLists() {
    m_listSale->DeleteAllItems();
    for (int gun = 0; gun < kGunCount; ++gun) {
        const GunInfo& info = m_doc.m_aGun[gun];
        AppendRow(*m_listSale, gun,
                  {info.strName, wxString::Format("$%d", info.nPrice),
                   wxString::Format("%d", info.nSpace), wxString::Format("%d", info.nDamage)});
    }
    m_listHolding->DeleteAllItems();
    // Row and gun can differ here: if GunHoldingRows gives 1 and 3, row 0 carries gun 1 and row 1
    // carries gun 3.
    for (int gun : GunHoldingRows(m_doc)) {
        const GunHolding& held = m_doc.m_aGunHeld[gun];
        AppendRow(*m_listHolding, gun,
                  {m_doc.m_aGun[gun].strName, wxString::Format("%d", held.nAvgPrice),
                   wxString::Format("%d", held.nCount)});
    }
}

// These states depend on the document, not on the row selected, so the handlers must still cope
// with no selection.
void CDlgGunShop::UpdateGunButtons() {
    m_btnSell->Enable(CanSellGuns(m_doc));
    m_btnDrop->Enable(CanSellGuns(m_doc));
    m_btnBuy->Enable(CanBuyGun(m_doc));
}

void CDlgGunShop::OnBuy(wxCommandEvent&) {
    const long row = SelectedRow(*m_listSale);
    if (row < 0)
        return;
    BuyGun(m_doc, TableRow(*m_listSale, row));
    UpdateCashAndCoat();
    // Filled anew because the first gun of a kind needs a row of its own in the holding list. This
    // clears the selection in both lists, so the next purchase needs a row chosen again.
    FillLists();
    UpdateGunButtons();
}

void CDlgGunShop::OnSell(wxCommandEvent&) {
    RemoveGuns(SellGuns);
}

void CDlgGunShop::OnDrop(wxCommandEvent&) {
    RemoveGuns(DropGuns);
}

// Shared by Sell and Drop, which differ just in the rule passed in.
void CDlgGunShop::RemoveGuns(void (*rule)(CKStallDoc&, int)) {
    const long row = SelectedRow(*m_listHolding);
    if (row < 0)
        return;
    // Read before the row can be deleted below, since the item data goes with it.
    const int gun = TableRow(*m_listHolding, row);
    rule(m_doc, gun);
    // Column 2 is "#": going from 2 guns to 1 rewrites the cell and keeps the row, while reaching
    // 0 deletes the row.
    ShowCountOrRemove(*m_listHolding, row, 2, m_doc.m_aGunHeld[gun].nCount);
    UpdateCashAndCoat();
    UpdateGunButtons();
}
