/*
 * Applies gun purchases, sales and drops to the shared game record. Selling and dropping both go
 * through RemoveGuns, which asks for the amount and updates the coat; buying goes through the
 * record's TakeGun. A purchase clears the flag that allows buying, so later calls to BuyGun return
 * at once until it is set again.
 */
#include "game/rules/gun_shop.h"

#include "game/rules/game_text.h"
#include "game/rules/kstall_doc.h"
#include "game/rules/money.h"

#include <algorithm>

namespace {

// Asks how many guns of the type go, at most most, and takes them out of the coat; 0 on
// cancel.
int RemoveGuns(CKStallDoc& doc, int gun, int most, const wchar_t* caption, const wchar_t* prompt) {
    GunHolding& held = doc.m_aGunHeld[gun];
    // A sale can reach this with guns in the coat, when the cash has no room for the payout of
    // even one.
    if (most < 1)
        return 0;
    QuantityRequest request;
    request.strCaption = caption;
    request.strInfo = FormatText(L"\nYou are carrying %d", {held.nCount});
    request.strPrompt = prompt;
    request.nMax = most;
    const std::optional<int> a = doc.m_host.AskQuantity(request);
    if (!a)
        return 0;
    const int n = std::min(*a, most);
    // The type's count, the total and the used room move together: two guns of space 4 free 8.
    held.nCount -= n;
    doc.m_nGuns -= n;
    doc.m_nCoatUsed -= doc.m_aGun[gun].nSpace * n;
    if (held.nCount == 0)
        held.nAvgPrice = 0;
    return n;
}

} // namespace

void OpenGunShop(CKStallDoc& doc) {
    doc.m_host.PlayGameSound(L"Sounds\\Store.wav");
}

std::vector<int> GunHoldingRows(const CKStallDoc& doc) {
    std::vector<int> rows;
    for (int j = 0; j < kGunCount; ++j) {
        if (doc.m_aGunHeld[j].nCount != 0)
            rows.push_back(j);
    }
    return rows;
}

bool CanSellGuns(const CKStallDoc& doc) {
    return doc.m_nGuns > 0;
}

bool CanBuyGun(const CKStallDoc& doc) {
    return doc.m_bCanBuyGun != 0;
}

void BuyGun(CKStallDoc& doc, int gun) {
    if (!CanBuyGun(doc))
        return;
    const GunInfo& info = doc.m_aGun[gun];
    // At least 1 must remain after paying: a price of 3000 needs 3001.
    if (std::int64_t{doc.m_nCash} - info.nPrice < 1) {
        doc.m_host.MessageBox(L"You can not afford this gun!");
        return;
    }
    if (doc.FreeRoom() < info.nSpace) {
        doc.m_host.MessageBox(L"You do not have enough room!");
        return;
    }
    doc.TakeGun(gun, info.nPrice);
    doc.m_bCanBuyGun = 0;
}

void SellGuns(CKStallDoc& doc, int gun) {
    const int most = UnitsThatFit(doc.m_nCash, doc.m_aGun[gun].nPrice, doc.m_aGunHeld[gun].nCount);
    const int n = RemoveGuns(doc, gun, most, L"Sell Guns", L"How many do you sell?");
    // On cancel n is 0 and the cash stays as it was.
    doc.ChangeCash(std::int64_t{doc.m_aGun[gun].nPrice} * n);
}

void DropGuns(CKStallDoc& doc, int gun) {
    RemoveGuns(doc, gun, doc.m_aGunHeld[gun].nCount, L"Drop Guns", L"How many do you drop?");
}
