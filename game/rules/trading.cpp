/*
 * Carries out buying, selling and dropping on the game record and supplies the rows and texts of
 * the trading lists. BuyDrug, SellDrug and DropDrug work out a limit, ask the host for an amount
 * and pass it to Buy, Sell or RemoveUnits; the drag functions go to Buy and Sell without asking.
 * These helpers change a holding and the coat space together, so that m_nCoatUsed keeps matching
 * what is carried.
 */
#include "game/rules/trading.h"

#include "game/rules/game_text.h"
#include "game/rules/kstall_doc.h"
#include "game/rules/money.h"

#include <algorithm>

namespace {

// A drug off today's market has price 0 and cannot be bought.
int UnitsAffordable(const CKStallDoc& doc, int drug) {
    const int price = doc.m_anPrice[drug];
    return price > 0 ? doc.m_nCash / price : 0;
}

void Buy(CKStallDoc& doc, int drug, int n) {
    const int price = doc.m_anPrice[drug];
    DrugHolding& held = doc.m_aDrugHeld[drug];
    doc.ChangeCash(-std::int64_t{price} * n);
    // The average is weighted by units and must be worked out before nUnits grows. Holding 10
    // bought at 20 and buying 5 at 50 gives (250 + 200) / 15 = 30; a fraction is cut off. With
    // nothing held, n must not be 0, or the division is by zero.
    held.nAvgPrice = static_cast<int>(
        (std::int64_t{n} * price + std::int64_t{held.nUnits} * held.nAvgPrice) / (held.nUnits + n));
    held.nUnits += n;
    doc.m_nCoatUsed += n;
}

// Takes at most what is carried; the average paid goes with the last unit.
int RemoveUnits(CKStallDoc& doc, int drug, int amount) {
    DrugHolding& held = doc.m_aDrugHeld[drug];
    const int n = std::min(amount, held.nUnits);
    held.nUnits -= n;
    doc.m_nCoatUsed -= n;
    if (held.nUnits == 0)
        held.nAvgPrice = 0;
    // Sell pays for this number, which may be lower than the amount asked.
    return n;
}

// The units of a sale whose payout the cash can take.
int UnitsForSale(const CKStallDoc& doc, int drug) {
    return UnitsThatFit(doc.m_nCash, doc.m_anPrice[drug], doc.m_aDrugHeld[drug].nUnits);
}

// The sale price is today's whatever it is: a drug off the market sells for $0.
void Sell(CKStallDoc& doc, int drug, int amount) {
    // The limit is applied again here, so an amount above it sells what fits; the payout is added
    // once the units are gone.
    const int n = RemoveUnits(doc, drug, std::min(amount, UnitsForSale(doc, drug)));
    doc.ChangeCash(std::int64_t{doc.m_anPrice[drug]} * n);
}

std::vector<int> RowsWhere(bool (*listed)(const CKStallDoc&, int), const CKStallDoc& doc) {
    std::vector<int> rows;
    for (int i = 0; i < kDrugCount; ++i) {
        if (listed(doc, i))
            rows.push_back(i);
    }
    return rows;
}

} // namespace

std::vector<int> SaleRows(const CKStallDoc& doc) {
    return RowsWhere([](const CKStallDoc& d, int i) { return d.m_anPrice[i] != 0; }, doc);
}

std::vector<int> HoldingRows(const CKStallDoc& doc) {
    return RowsWhere([](const CKStallDoc& d, int i) { return d.m_aDrugHeld[i].nUnits != 0; }, doc);
}

std::wstring CashText(const CKStallDoc& doc) {
    return FormatText(L"Cash $%d", {doc.m_nCash});
}

std::wstring CoatText(const CKStallDoc& doc) {
    return FormatText(L"Coat (%d/%d)", {doc.m_nCoatUsed, doc.m_nCoatSize});
}

void BuyDrug(CKStallDoc& doc, int drug) {
    const int afford = UnitsAffordable(doc, drug);
    const int room = doc.FreeRoom();
    // Cash is checked before room, so a player short of both is told about the cash.
    if (afford < 1) {
        doc.m_host.MessageBox(L"You can not afford this drug");
        return;
    }
    if (room <= 0) {
        doc.m_host.MessageBox(L"You have no more room!");
        return;
    }
    const int most = std::min(afford, room);
    const std::wstring& name = doc.m_aDrug[drug].strName;
    QuantityRequest request;
    request.strCaption = FormatText(L"Buying %s", {name});
    request.strInfo = FormatText(L"You can afford %d\nYou have enough room for %d", {most, room});
    request.strPrompt = L"How many do you buy?";
    request.nMax = most;
    if (const std::optional<int> n = doc.m_host.AskQuantity(request))
        Buy(doc, drug, *n);
}

void SellDrug(CKStallDoc& doc, int drug) {
    const DrugHolding& held = doc.m_aDrugHeld[drug];
    const int most = UnitsForSale(doc, drug);
    // Below 1 covers an empty holding as well as cash that cannot take the payout of one unit.
    if (most < 1)
        return;
    QuantityRequest request;
    request.strCaption = FormatText(L"Selling %s", {doc.m_aDrug[drug].strName});
    request.strInfo = FormatText(L"You are carrying %d", {held.nUnits});
    request.nMax = most;
    request.bSale = true;
    request.nPrice = doc.m_anPrice[drug];
    request.nAvgPrice = held.nAvgPrice;
    if (const std::optional<int> a = doc.m_host.AskQuantity(request))
        Sell(doc, drug, *a);
}

bool DropDrug(CKStallDoc& doc, int drug) {
    QuantityRequest request;
    request.strCaption = FormatText(L"Dropping %s", {doc.m_aDrug[drug].strName});
    request.strInfo = FormatText(L"\nYou are carrying %d", {doc.m_aDrugHeld[drug].nUnits});
    request.strPrompt = L"How many do you drop?";
    request.nMax = doc.m_aDrugHeld[drug].nUnits;
    const std::optional<int> a = doc.m_host.AskQuantity(request);
    if (!a)
        return false;
    doc.m_host.PlayGameSound(L"Sounds\\dump.wav");
    RemoveUnits(doc, drug, *a);
    // RandomRange(0, 100) gives 0 to 99, so m_nDropProb is a percentage: with 30, draws 0 to 29
    // bring the police. The units are already gone by then, and a cancelled drop uses up no draw.
    if (doc.m_random.RandomRange(0, 100) >= doc.m_nDropProb)
        return false;
    doc.StartCopEncounter();
    return doc.m_nHealth < 1;
}

void BuyMaxByDrag(CKStallDoc& doc, int drug) {
    const int afford = UnitsAffordable(doc, drug);
    const int room = doc.FreeRoom();
    if (afford <= 0 || room <= 0)
        return;
    Buy(doc, drug, std::min(afford, room));
}

void SellAllByDrag(CKStallDoc& doc, int drug) {
    // Units whose payout the cash cannot take stay in the coat.
    Sell(doc, drug, doc.m_aDrugHeld[drug].nUnits);
}

std::uint32_t PriceColour(const CKStallDoc& doc, int drug) {
    switch (doc.m_anPriceState[drug]) {
    case 1:
        return 0xFF0000; // blue
    case 2:
        return 0x0000FF; // red
    default:
        return 0x000000;
    }
}
