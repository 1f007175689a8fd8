// Saved games through load and a few days of play. A game the loader takes must hold
// together, survive a save and a load unchanged, and play on with its record whole, each
// click costing no more than a fixed number of draws. The player's moves and the game's
// draws come from generators seeded by the input, so every input plays one way.
#include "game/rules/cop_chase.h"
#include "game/rules/finances.h"
#include "game/rules/gun_shop.h"
#include "game/rules/main_view_rules.h"
#include "game/rules/money.h"
#include "game/rules/saved_game.h"
#include "game/rules/trading.h"
#include "game/rules/travel.h"
#include "tests/fuzz/fuzz_support.h"

#include <random>

namespace {

constexpr int kDays = 3;
// Pick gives 0 to one less than this, so a day holds at most five clicks before its flight.
constexpr int kMovesPerDay = 6;
// The flight that ends a day counts as a click of its own.
constexpr long kDrawsPerClick = 100000;
// The player presses at random, so a chase that never ends shows as a failure here, not as a hang.
constexpr int kVolleysPerChase = 1000;

// The game's own generator, counting the draws of each click.
class CountedRandom : public CRandomSource {
public:
    explicit CountedRandom(std::uint32_t seed) : m_random(seed) {}
    int RandomRange(int lo, int hi) override {
        // The count rises before the test: draw 100000 still passes and draw 100001 fails.
        Require(++m_draws <= kDrawsPerClick, "a click costs a fixed number of draws at most");
        return m_random.RandomRange(lo, hi);
    }
    void NextClick() { m_draws = 0; }

private:
    CCrtRandom m_random;
    long m_draws = 0;
};

// Stands in for the person at the screen: every dialog is answered from its own generator, so its
// choices never count as draws of the game.
class Player : public CGameHost {
public:
    explicit Player(std::uint32_t seed) : m_choice(seed) {}

    // Gives 0 to n - 1. n must be at least 1, as the distribution needs its lower bound no higher
    // than its upper one.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_choice); }
    // An empty list gives -1, which the trades take as nothing to do; Pick could not be asked for
    // a row among none.
    int AnyOf(const std::vector<int>& rows) {
        return rows.empty() ? -1 : rows[Pick(static_cast<int>(rows.size()))];
    }

    // The log is kept because it is saved with the game: the last save and load check stores what
    // was gathered here.
    void AppendLog(const std::wstring& text) override { m_log += text; }
    void SetLog(const std::wstring& text) override { m_log = text; }
    void MessageBox(const std::wstring&) override {}
    bool AskYesNo(const std::wstring&) override { return Pick(2) == 0; }
    // One time in eight the dialog is cancelled. Otherwise half the answers are the maximum, where
    // limits are met, and half lie from 1 to nMax. The check comes first because Pick(nMax) needs
    // nMax to be at least 1.
    std::optional<int> AskQuantity(const QuantityRequest& request) override {
        Require(request.nMax >= 1, "an amount dialog offers an amount");
        if (Pick(8) == 0)
            return std::nullopt;
        return Pick(2) ? request.nMax : 1 + Pick(request.nMax);
    }
    std::optional<std::wstring> EnterName(const std::wstring&, const std::wstring&) override {
        return std::nullopt;
    }
    void PlayGameSound(const std::wstring&) override {}
    // Plays the chase to its end, as each handler returns true once the encounter is over. Running
    // is 0, staying 1 and fighting 2, so without a usable gun Pick(2) can never choose the fight.
    void RunCopChase(CKStallDoc& doc, int nCops) override {
        CCopChase chase(doc, nCops);
        chase.Open();
        for (int volley = 0;; ++volley) {
            Require(volley < kVolleysPerChase, "a police chase ends");
            const int action = Pick(chase.CanFight() ? 3 : 2);
            if (action == 0 ? chase.OnRun() : action == 1 ? chase.OnStay() : chase.OnFight())
                return;
        }
    }

    const std::wstring& log() const { return m_log; }

private:
    std::mt19937 m_choice;
    std::wstring m_log;
};

// Works out the kept sums afresh from the holdings and compares them, so a rule that changes a
// holding but forgets the total, the coat or the gun count fails at the click that did it.
void RequireWhole(const CKStallDoc& doc) {
    // The sum is taken in 64 bits, as cash and bank together may pass the 32-bit range before
    // ToMoney brings the result back.
    Require(doc.m_nTotal == ToMoney(std::int64_t{doc.m_nCash} + doc.m_nBank - doc.m_nDebt),
            "the total is cash and bank less debt");
    std::int64_t coat = 0, guns = 0;
    for (const DrugHolding& held : doc.m_aDrugHeld) {
        Require(held.nUnits >= 0, "no drug is held below nothing");
        coat += held.nUnits;
    }
    for (int j = 0; j < kGunCount; ++j) {
        Require(doc.m_aGunHeld[j].nCount >= 0, "no gun is held below nothing");
        // A loaded game may hold very many guns, so the count is widened before it is multiplied
        // by the space of one.
        coat += std::int64_t{doc.m_aGunHeld[j].nCount} * doc.m_aGun[j].nSpace;
        guns += doc.m_aGunHeld[j].nCount;
    }
    Require(doc.m_nCoatUsed == coat, "the coat holds what is carried");
    Require(doc.m_nCoatUsed <= doc.m_nCoatSize, "the coat holds no more than its size");
    Require(doc.m_nGuns == guns, "the gun count is the guns carried");
    // Zero is allowed, since a player who has just died is checked too.
    Require(doc.m_nHealth >= 0 && doc.m_nHealth <= 100, "health is 0 to 100");
    Require(doc.m_nDistrict >= 0 && doc.m_nDistrict < kDistrictCount, "the district is one");
}

// Presses one to four buttons, as Pick(4) gives 0 to 3 and the loop runs down through 0. Only half
// the visits end with OnOK, so the game must hold together whether or not the dialog is confirmed.
void UseFinances(CKStallDoc& doc, Player& player) {
    using Press = void (CFinances::*)();
    constexpr Press kPresses[] = {&CFinances::OnDeposit, &CFinances::OnWithdraw,
                                  &CFinances::OnBorrow, &CFinances::OnRepayDebt};
    CFinances finances(doc, !doc.m_bCanBorrow);
    for (int press = player.Pick(4); press >= 0; --press)
        (finances.*kPresses[player.Pick(4)])();
    if (player.Pick(2))
        finances.OnOK();
}

void UseGunShop(CKStallDoc& doc, Player& player) {
    const int action = player.Pick(3);
    // The row is chosen before the action is known, so the generator moves on alike for buying,
    // selling and dropping.
    const int held = player.AnyOf(GunHoldingRows(doc));
    if (action == 0 && CanBuyGun(doc))
        BuyGun(doc, player.Pick(kGunCount));
    else if (action == 1 && held >= 0)
        SellGuns(doc, held);
    else if (action == 2 && held >= 0)
        DropGuns(doc, held);
}

// One click of the day; false when it left the player dead.
bool PlayClick(CKStallDoc& doc, Player& player) {
    // A click whose list is empty or whose service is closed does nothing, and still counts as one
    // of the day's clicks.
    switch (player.Pick(8)) {
    case 0:
        if (const int d = player.AnyOf(SaleRows(doc)); d >= 0)
            BuyDrug(doc, d);
        break;
    case 1:
        if (const int d = player.AnyOf(SaleRows(doc)); d >= 0)
            BuyMaxByDrag(doc, d);
        break;
    case 2:
        if (const int d = player.AnyOf(HoldingRows(doc)); d >= 0)
            SellDrug(doc, d);
        break;
    case 3:
        if (const int d = player.AnyOf(HoldingRows(doc)); d >= 0)
            SellAllByDrag(doc, d);
        break;
    case 4:
        // A true result from DropDrug ends the play at once, without looking at the health.
        if (const int d = player.AnyOf(HoldingRows(doc)); d >= 0 && DropDrug(doc, d))
            return false;
        break;
    case 5:
        if (IsServiceOpen(doc, Service::Finances))
            UseFinances(doc, player);
        break;
    case 6:
        if (IsServiceOpen(doc, Service::Guns))
            UseGunShop(doc, player);
        break;
    default:
        if (IsServiceOpen(doc, Service::Hospital))
            VisitHospital(doc);
        break;
    }
    return doc.m_nHealth > 0;
}

// Stores, loads into the same document and stores again, then compares the two stored forms. Play
// goes on from the reloaded game, so anything the load loses also shows later. The fuzz input
// itself is not compared.
void RequireSaveLoadHolds(CKStallDoc& doc, const std::wstring& log) {
    const std::vector<std::uint8_t> bytes = StoreGame(doc, log);
    std::wstring loadedLog;
    Require(LoadGame(doc, bytes, loadedLog), "a saved game loads");
    Require(loadedLog == log && StoreGame(doc, loadedLog) == bytes,
            "a saved game loads as it was saved");
}

// Mixes each byte in by an exclusive or and a multiplication, which wraps as unsigned arithmetic
// does. An empty input gives the starting value.
std::uint32_t SeedOf(std::span<const std::uint8_t> bytes) {
    std::uint32_t hash = 2166136261u;
    for (std::uint8_t b : bytes)
        hash = (hash ^ b) * 16777619u;
    return hash;
}

// Each day is up to five clicks and a flight, checked after every step. Death or the end of the
// game stops it early.
void PlayDays(CKStallDoc& doc, CountedRandom& random, Player& player) {
    for (int day = 0; day < kDays && !ShowsEndGame(doc); ++day) {
        for (int click = player.Pick(kMovesPerDay); click > 0; --click) {
            random.NextClick();
            const bool alive = PlayClick(doc, player);
            RequireWhole(doc);
            if (!alive)
                return;
        }
        // The flight gets a fresh allowance of draws, not what the last click left over.
        random.NextClick();
        doc.TravelTo(player.AnyOf(JetDestinations(doc)));
        RequireWhole(doc);
        if (doc.m_nHealth < 1)
            return;
    }
}

FuzzDevice& Device() {
    static FuzzDevice device;
    return device;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The game reads its preferences from the registry of a device of its own.
    Device();
    const std::span<const std::uint8_t> bytes(data, size);
    // One seed serves two separate generators, so a choice of the player does not shift the game's
    // draws. Both objects stand before the document, which is built on them, and so outlive it.
    CountedRandom random(SeedOf(bytes));
    Player player(SeedOf(bytes));
    CKStallDoc doc(random, player);
    std::wstring log;
    // A refused input is a good outcome, not a failure.
    if (!LoadGame(doc, bytes, log))
        return 0;
    RequireWhole(doc);
    RequireSaveLoadHolds(doc, log);
    PlayDays(doc, random, player);
    RequireSaveLoadHolds(doc, player.log());
    return 0;
}
