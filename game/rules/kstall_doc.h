#pragma once
#include "game/rules/game_host.h"
#include "game/rules/random_range.h"

#include <array>
#include <cstdint>
#include <string>

constexpr int kDrugCount = 12;
constexpr int kGunCount = 4;
constexpr int kDistrictCount = 8;
constexpr int kActivityCount = 5;

// Rows the brownies event names by position.
constexpr int kHashish = 2;
constexpr int kPot = 11;

struct DrugHolding {
    int nAvgPrice = 0;
    int nUnits = 0;

    bool operator==(const DrugHolding&) const = default;
};

struct GunHolding {
    int nAvgPrice = 0;
    int nCount = 0;

    bool operator==(const GunHolding&) const = default;
};

struct DistrictInfo {
    std::wstring strName;
    int nMinDrugs = 0;
    int nMaxDrugs = 0;
};

struct DrugInfo {
    std::wstring strName;
    int nMinPrice = 0;
    int nMaxPrice = 0;
    int bCheap = 0;
    int bExpensive = 0;
    std::wstring strCheapStr;

    bool operator==(const DrugInfo&) const = default;
};

struct GunInfo {
    std::wstring strName;
    int nPrice = 0;
    int nSpace = 0;
    int nDamage = 0;
};

extern const std::array<DistrictInfo, kDistrictCount> kDistricts;
extern const std::array<DrugInfo, kDrugCount> kDefaultDrugs;
extern const std::array<GunInfo, kGunCount> kGuns;

// The one game record of the program: the game in progress, the game's tables and its
// preferences. The windows and the rules work on it directly.
class CKStallDoc {
public:
    // Loads the drug table, the cop parameters and the preferences from the registry.
    CKStallDoc(CRandomSource& random, CGameHost& host);

    void LoadPreferences();
    void SavePreferences() const;

    int PickHeldDrug(int n);
    void ResetGame();
    void TravelTo(int district);
    void RollDailyEvent();
    void OfferPurchase();
    void RandomEvent();
    void GenerateMarket();
    void StartCopEncounter();
    // The ranking sentence; asks for the name when the result places.
    std::wstring RecordHighScore();

    // Shows a rule's text in the log and, with ShowMessages, in a box.
    void Announce(const std::wstring& text);
    // The one way cash, bank and debt change: each is held inside the 32-bit range (money.h),
    // and m_nTotal becomes cash + bank - debt, formed in 64 bits and held there too.
    void SetMoney(std::int64_t cash, std::int64_t bank, std::int64_t debt);
    // Cash gains amount, or loses it when negative.
    void ChangeCash(std::int64_t amount);
    // One gun of row gun into the coat, paid at price.
    void TakeGun(int gun, int price);
    int FreeRoom() const { return m_nCoatSize - m_nCoatUsed; }
    bool CarriesDrugs() const;

    CRandomSource& m_random;
    CGameHost& m_host;

    int m_bGameOver = 0;
    int m_bCanBorrow = 1;
    int m_bCanBuyGun = 1;
    std::wstring m_strPlayerName;
    std::array<DrugHolding, kDrugCount> m_aDrugHeld{};
    std::array<GunHolding, kGunCount> m_aGunHeld{};
    int m_nGuns = 0;
    // Cash, debt, bank and net worth change only through SetMoney.
    int m_nCash = 2000;
    int m_nDebt = 5500;
    int m_nBank = 0;
    int m_nTotal = -3500;
    int m_nCoatSize = 100;
    int m_nCoatUsed = 0;
    int m_nHealth = 100;
    int m_nLoanMultiplier = 4;
    int m_nMinLoanAmount = 5500;
    int m_nDay = 1;
    int m_nMaxDays = 30;
    int m_nDistrict = 0;
    std::array<int, kDrugCount> m_anPrice{};
    std::array<int, kDrugCount> m_anPriceState{};
    std::array<DistrictInfo, kDistrictCount> m_aDistrict = kDistricts;
    std::array<DrugInfo, kDrugCount> m_aDrug = kDefaultDrugs;
    std::array<GunInfo, kGunCount> m_aGun = kGuns;
    std::array<std::wstring, kActivityCount> m_astrActivity;
    int m_nEscapeProb = 70;
    int m_nDeputyEscape = 2;
    int m_nHitProb = 65;
    int m_nDeputyHit = 2;
    int m_nDamage = 5;
    int m_nToughness = 2;
    int m_nDropProb = 30;
    int m_nCheapDivisor = 4;
    int m_nExpensiveFactor = 4;
    int m_nCoatPriceMin = 200;
    int m_nCoatPriceMax = 300;
    int m_nJailCard = 10;
    int m_bShowMessages = 1;
    int m_bMaxDragDrop = 1;
};
