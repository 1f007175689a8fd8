/*
 * Moves money between cash, bank and debt on values copied from the record at construction. Each
 * action checks that it is allowed, asks for an amount up to a limit, and changes two of the
 * copied values by the same amount. OnOK hands the result to SetMoney.
 */
#include "game/rules/finances.h"

#include "game/rules/game_text.h"
#include "game/rules/kstall_doc.h"
#include "game/rules/money.h"

#include <algorithm>

namespace {

std::optional<int> AskAmount(CKStallDoc& doc, std::wstring caption, std::wstring info,
                             std::wstring prompt, int most) {
    QuantityRequest request;
    request.strCaption = std::move(caption);
    request.strInfo = std::move(info);
    request.strPrompt = std::move(prompt);
    // The callers apply the answer as it comes, so this bound is what keeps their sums in range.
    request.nMax = most;
    return doc.m_host.AskQuantity(request);
}

} // namespace

CFinances::CFinances(CKStallDoc& doc, int bBorrowed)
    : m_bBorrowed(bBorrowed), m_nCash(doc.m_nCash), m_nBank(doc.m_nBank), m_nDebt(doc.m_nDebt),
      m_nTotal(doc.m_nTotal), m_doc(doc) {}

void CFinances::Open() {
    m_doc.m_host.PlayGameSound(L"Sounds\\CashReg.wav");
}

int CFinances::BorrowLimit() const {
    // Cash of 100 gives 5500, cash of 1000 gives 30000. The product needs 64 bits: it passes the
    // int range above about 71.5 million in cash.
    const std::int64_t limit = std::max<std::int64_t>(30 * std::int64_t{m_nCash}, 5500);
    return static_cast<int>(std::min({limit, RoomAbove(m_nCash), RoomAbove(m_nDebt)}));
}

int CFinances::DepositLimit() const {
    // The result is never above m_nCash, so the cast back to int loses nothing.
    return static_cast<int>(std::min<std::int64_t>(m_nCash, RoomAbove(m_nBank)));
}

int CFinances::WithdrawLimit() const {
    return static_cast<int>(std::min<std::int64_t>(m_nBank, RoomAbove(m_nCash)));
}

void CFinances::OnDeposit() {
    if (!CanDeposit())
        return;
    const auto n =
        AskAmount(m_doc, L"Deposit Money", FormatText(L"You have $%d in cash", {m_nCash}),
                  L"How much do you wish to deposit?", DepositLimit());
    if (!n)
        return;
    m_nCash -= *n;
    m_nBank += *n;
}

void CFinances::OnWithdraw() {
    if (!CanWithdraw())
        return;
    const auto n =
        AskAmount(m_doc, L"Withdrawl Money", FormatText(L"You have $%d in the bank", {m_nBank}),
                  L"How much do you wish to withdrawl?", WithdrawLimit());
    if (!n)
        return;
    m_nCash += *n;
    m_nBank -= *n;
}

void CFinances::OnBorrow() {
    if (!CanBorrow())
        return;
    const auto n =
        AskAmount(m_doc, L"Borrow Money",
                  FormatText(L"You have $%d in cash and $%d in the bank", {m_nCash, m_nBank}),
                  L"How much would you like to borrow?", BorrowLimit());
    if (!n)
        return;
    m_nCash += *n;
    m_nDebt += *n;
    // Closes borrowing in this dialog at once, before OnOK.
    m_bBorrowed = 1;
}

void CFinances::OnRepayDebt() {
    if (m_nCash < 1 || !CanRepay())
        return;
    // The smaller of cash and debt is the most, so neither drops below zero: cash 300 against a
    // debt of 1000 allows 300.
    const auto n = AskAmount(m_doc, L"Payback Money",
                             FormatText(L"You have $%d in cash and owe $%d", {m_nCash, m_nDebt}),
                             L"How much do you wish to payback?", std::min(m_nCash, m_nDebt));
    if (!n)
        return;
    m_nCash -= *n;
    m_nDebt -= *n;
}

void CFinances::OnOK() {
    m_doc.SetMoney(m_nCash, m_nBank, m_nDebt);
    // TravelTo opens borrowing again on the next day.
    m_doc.m_bCanBorrow = !m_bBorrowed;
}
