/*
 * Holds the built-in tables of districts, drugs and guns, and the basic operations that keep the
 * record's linked values in step. Money changes pass through SetMoney, which also renews the net
 * worth; ChangeCash and TakeGun build on it.
 */
#include "game/rules/kstall_doc.h"

#include "game/rules/money.h"

const std::array<DistrictInfo, kDistrictCount> kDistricts = {{
    {L"Northside", 7, 12},
    {L"Old Quarter", 8, 12},
    {L"Riverside Park", 6, 12},
    {L"Midtown", 4, 10},
    {L"Seaside Pier", 6, 12},
    {L"Eastbank", 4, 11},
    {L"Westgate", 6, 12},
    {L"Ferry Island", 6, 12},
}};

// The row number identifies a drug: kHashish and kPot point into this order, and the preferences
// are stored by row, so reordering would attach saved settings to other drugs.
const std::array<DrugInfo, kDrugCount> kDefaultDrugs = {{
    {L"Acid", 1000, 4400, 1, 0, L"The market is flooded with cheap home-made acid!"},
    {L"Cocaine", 15000, 29000, 0, 1, L""},
    {L"Hashish", 480, 1280, 1, 0, L"The hash caravan has rolled into town!"},
    {L"Heroin", 5500, 13000, 0, 1, L""},
    {L"Ecstasy", 11, 60, 1, 0,
     L"Rival drug dealers raided a pharmacy and are selling cheap ecstasy!"},
    {L"Xanax", 1500, 4400, 0, 0, L""},
    {L"Special K", 540, 1250, 0, 1, L""},
    {L"GHB", 1000, 2500, 0, 0, L""},
    {L"Viagra", 220, 700, 0, 0, L""},
    {L"Morphine", 630, 1300, 0, 0, L""},
    {L"Speed", 90, 250, 0, 1, L""},
    {L"Pot", 315, 890, 1, 0,
     L"A freighter slipped past the Coast Guard!  Pot prices have bottomed out!"},
}};

const std::array<GunInfo, kGunCount> kGuns = {{
    {L"Derringer", 3000, 4, 5},
    {L".38", 3500, 4, 9},
    {L"Snub-nose", 2900, 4, 4},
    {L"Saturday Night Special", 3100, 4, 7},
}};

CKStallDoc::CKStallDoc(CRandomSource& random, CGameHost& host)
    : m_random(random),
      m_host(host), m_astrActivity{L"have a beer", L"smoke a joint", L"smoke a cigar",
                                   L"smoke a clove cigarette", L"smoke a cigarette"} {
    // Stored preferences replace the defaults the members were initialised with.
    LoadPreferences();
}

void CKStallDoc::Announce(const std::wstring& text) {
    // GenerateMarket passes an empty text on a day without price events.
    if (text.empty())
        return;
    m_host.AppendLog(text + L"\r\n");
    if (m_bShowMessages)
        m_host.MessageBox(text);
}

void CKStallDoc::SetMoney(std::int64_t cash, std::int64_t bank, std::int64_t debt) {
    m_nCash = ToMoney(cash);
    m_nBank = ToMoney(bank);
    m_nDebt = ToMoney(debt);
    // The total is formed from the values just stored, not from the arguments, so it agrees with
    // them even when one was cut to the range.
    m_nTotal = ToMoney(std::int64_t{m_nCash} + m_nBank - m_nDebt);
}

void CKStallDoc::ChangeCash(std::int64_t amount) {
    SetMoney(m_nCash + amount, m_nBank, m_nDebt);
}

bool CKStallDoc::CarriesDrugs() const {
    for (const DrugHolding& held : m_aDrugHeld) {
        if (held.nUnits != 0)
            return true;
    }
    return false;
}

void CKStallDoc::TakeGun(int gun, int price) {
    ChangeCash(-price);
    GunHolding& held = m_aGunHeld[gun];
    // The average is weighted with the count before this gun, so it must come before the
    // increment. Two guns at 3000 and one more at 3500 give 9500 / 3 = 3166.
    held.nAvgPrice =
        static_cast<int>((std::int64_t{held.nCount} * held.nAvgPrice + price) / (held.nCount + 1));
    ++held.nCount;
    ++m_nGuns;
    m_nCoatUsed += m_aGun[gun].nSpace;
}
