#include "game/rules/game_text.h"
#include "game/rules/kstall_doc.h"

#include <algorithm>
#include <cmath>
#include <limits>

int CKStallDoc::PickHeldDrug(int n) {
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int d = m_random.RandomRange(0, kDrugCount);
        if (m_aDrugHeld[d].nUnits >= n)
            return d;
    }
    return -1;
}

void CKStallDoc::ResetGame() {
    m_aDrugHeld.fill({});
    m_anPrice.fill(0);
    m_anPriceState.fill(0);
    m_aGunHeld.fill({});
    m_nGuns = 0;
    SetMoney(2000, 0, 5500);
    m_nCoatUsed = 0;
    m_nDay = 1;
    m_bCanBorrow = 1;
    m_bCanBuyGun = 1;
    m_nCoatSize = 100;
    m_nHealth = 100;
    m_bGameOver = 0;
    // The event first, so its texts stand above the market's in the log. A first-day
    // encounter may leave the player dead; the main view finds that at the next step.
    RollDailyEvent();
    GenerateMarket();
}

void CKStallDoc::TravelTo(int district) {
    m_nDistrict = district;
    // A day that jail terms carried to the end of the range stays there.
    if (m_nDay < std::numeric_limits<int>::max())
        ++m_nDay;
    SetMoney(m_nCash, static_cast<std::int64_t>(std::trunc(m_nBank * 1.05)),
             static_cast<std::int64_t>(std::trunc(m_nDebt * 1.1)));
    m_bCanBorrow = 1;
    m_bCanBuyGun = 1;
    RollDailyEvent();
    if (m_nHealth < 1)
        return; // killed on the way: the day's prices stay as they were
    // A jail term can have pushed the day past the last.
    m_nDay = std::min(m_nDay, m_nMaxDays);
    GenerateMarket();
}

void CKStallDoc::RollDailyEvent() {
    const int n = m_nTotal > 3000000 ? 130 : m_nTotal > 1000000 ? 115 : 100;
    if (m_random.RandomRange(0, n) <= 75)
        return;
    const int r = m_random.RandomRange(0, 100);
    if (r < 33)
        OfferPurchase();
    else if (r < 50)
        RandomEvent();
    else
        StartCopEncounter();
}

void CKStallDoc::OfferPurchase() {
    if (m_random.RandomRange(0, 100) < 50) {
        const int price = m_random.RandomRange(m_nCoatPriceMin, m_nCoatPriceMax);
        // A coat whose size would leave the 32-bit range is not offered, like one that cannot
        // be paid.
        if (price > m_nCash || m_nCoatSize > std::numeric_limits<int>::max() - 20)
            return;
        if (!m_host.AskYesNo(
                FormatText(L"Would you like to buy a bigger trenchcoat for $%d?", {price})))
            return;
        m_nCoatSize += 20;
        ChangeCash(-price);
        return;
    }
    const int g = m_random.RandomRange(0, kGunCount);
    const GunInfo& gun = m_aGun[g];
    const int price = gun.nPrice / 10;
    if (price > m_nCash || gun.nSpace > FreeRoom())
        return;
    if (!m_host.AskYesNo(FormatText(L"Would you like to buy a %s for $%d?", {gun.strName, price})))
        return;
    TakeGun(g, price);
}

namespace {

// The friend's event: a gift when nothing of the chosen amount is carried, else the player
// gives some away.
std::wstring MeetFriend(CKStallDoc& doc) {
    const int n = doc.m_random.RandomRange(3, 7);
    int c = doc.PickHeldDrug(n);
    if (doc.FreeRoom() < n) {
        if (c == -1)
            c = doc.m_random.RandomRange(0, kDrugCount);
        return FormatText(L"Your friend tries to give you %d ", {n}) + doc.m_aDrug[c].strName +
               L", but you don't have enough room!";
    }
    if (c == -1) {
        const int d = doc.m_random.RandomRange(0, kDrugCount);
        doc.m_aDrugHeld[d].nUnits += n;
        doc.m_nCoatUsed += n;
        return FormatText(L"You meet a friend! He gives you %d ", {n}) + doc.m_aDrug[d].strName;
    }
    doc.m_aDrugHeld[c].nUnits -= n;
    doc.m_nCoatUsed -= n;
    return FormatText(L"You meet a friend! You give him %d ", {n}) + doc.m_aDrug[c].strName;
}

// A find on a dead dude when nothing of the chosen amount is carried, else the dogs.
std::wstring FindOrLose(CKStallDoc& doc) {
    const int n = doc.m_random.RandomRange(3, 7);
    const int c = doc.PickHeldDrug(n);
    if (c == -1) {
        const int d = doc.m_random.RandomRange(0, kDrugCount);
        const int k = doc.m_random.RandomRange(3, 7);
        std::wstring text = FormatText(L"You find %d ", {k}) + doc.m_aDrug[d].strName +
                            L" on a dead dude in the subway";
        if (k > doc.FreeRoom())
            return text + L", but you don't have room for it!";
        doc.m_aDrugHeld[d].nUnits += k;
        doc.m_nCoatUsed += k;
        return text + L"!";
    }
    const int blocks = doc.m_random.RandomRange(3, 7);
    doc.m_aDrugHeld[c].nUnits -= n;
    doc.m_nCoatUsed -= n;
    return FormatText(L"Police dogs chase you for %d blocks! You dropped some ", {blocks}) +
           doc.m_aDrug[c].strName + L"!  That's a drag, man!";
}

std::wstring EatBrownies(CKStallDoc& doc) {
    const int hashish = doc.m_aDrugHeld[kHashish].nUnits;
    const int pot = doc.m_aDrugHeld[kPot].nUnits;
    if (hashish == 0 && pot == 0)
        return {};
    const int row = pot > hashish ? kPot : kHashish;
    DrugHolding& held = doc.m_aDrugHeld[row];
    const int eaten = std::min(doc.m_random.RandomRange(2, 6), held.nUnits);
    held.nUnits -= eaten;
    doc.m_nCoatUsed -= eaten;
    return L"Your mama made brownies with some of your " + doc.m_aDrug[row].strName +
           L"!  They were great!";
}

std::wstring StopFor(CKStallDoc& doc) {
    const int cost = doc.m_random.RandomRange(1, 10);
    if (doc.m_nCash < cost) {
        return L"You would have liked to " +
               doc.m_astrActivity[doc.m_random.RandomRange(0, kActivityCount)] +
               L", but you don't have the cash!";
    }
    const std::wstring text =
        L"You stopped to " + doc.m_astrActivity[doc.m_random.RandomRange(0, kActivityCount)];
    doc.ChangeCash(-cost);
    return text;
}

} // namespace

void CKStallDoc::RandomEvent() {
    const int a = m_random.RandomRange(0, 100);
    std::wstring text;
    if (a < 10) {
        text = L"You were mugged in the subway!";
        // Divided by 1001 as the game always did: the player keeps about 8 to 9.4 per cent.
        SetMoney(std::int64_t{m_nCash} * m_random.RandomRange(80, 95) / 1001, m_nBank, m_nDebt);
    } else if (a < 30) {
        text = MeetFriend(*this);
    } else if (a < 50) {
        text = FindOrLose(*this);
    } else if (a < 60) {
        text = EatBrownies(*this);
    } else if (a >= 65) {
        text = StopFor(*this);
    }
    Announce(text);
}

void CKStallDoc::StartCopEncounter() {
    const std::int64_t w = std::int64_t{m_nCash} - m_nDebt + m_nBank;
    int nCops;
    if (w > 3000000)
        nCops = m_random.RandomRange(11, 27);
    else if (w > 1000000)
        nCops = m_random.RandomRange(7, 14);
    else if (w > 500000)
        nCops = m_random.RandomRange(6, 12);
    else if (w > 100000)
        nCops = m_random.RandomRange(2, 8);
    else
        nCops = m_random.RandomRange(1, 5);
    m_host.RunCopChase(*this, nCops);
}
