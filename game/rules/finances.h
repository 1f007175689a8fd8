#pragma once

class CKStallDoc;

// The finances dialog's copy of the money values: deposits, withdrawals, loans and
// repayments work on it, and only Done writes it back, so Cancel undoes all of them (a
// loan included).
class CFinances {
public:
    // bBorrowed: a loan was already taken today.
    CFinances(CKStallDoc& doc, int bBorrowed);

    // Plays the till as the dialog opens.
    void Open();

    bool CanDeposit() const { return DepositLimit() > 0; }
    bool CanWithdraw() const { return WithdrawLimit() > 0; }
    bool CanRepay() const { return m_nDebt > 0; }
    bool CanBorrow() const { return !m_bBorrowed && BorrowLimit() >= 1; }
    // 30 times the cash and at least 5500, whatever the loan preferences say; held so that
    // neither cash nor debt leaves the 32-bit range.
    int BorrowLimit() const;
    // What one side has and the other can still take: no money is lost on the way.
    int DepositLimit() const;
    int WithdrawLimit() const;

    // Each asks for the amount and changes the copy on OK.
    void OnDeposit();
    void OnWithdraw();
    void OnBorrow();
    void OnRepayDebt();
    // Done: the copy goes into the record, and a loan taken closes borrowing for the day.
    void OnOK();

    int m_bBorrowed;
    int m_nCash;
    int m_nBank;
    int m_nDebt;
    int m_nTotal;

private:
    CKStallDoc& m_doc;
};
