#pragma once
// Finances, game_finances.xrc: its dialog's name and its controls'. wxWidgets takes a control's
// numeric name for its id: XRCID(kName) is the number.
constexpr char kFinancesDialog[] = "138";
constexpr char kFinancesDayText[] = "1027";
constexpr char kFinancesCashText[] = "1004";
constexpr char kFinancesBankText[] = "1019";
constexpr char kFinancesDebtText[] = "1021";
constexpr char kFinancesTotalText[] = "1023";
constexpr char kDepositButton[] = "1010";
constexpr char kWithdrawButton[] = "1014";
constexpr char kBorrowButton[] = "1016";
constexpr char kRepayButton[] = "1026";
