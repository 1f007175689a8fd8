#pragma once
// The main screen, game_main.xrc: its form's name, its controls', and the pictures it names.
// wxWidgets takes a control's numeric name for its id: XRCID(kName) is the number.
constexpr char kMainForm[] = "101";
constexpr char kDayLabel[] = "1064";
constexpr char kDayText[] = "1027";
constexpr char kDistrictLabel[] = "1069";
constexpr char kDistrictText[] = "1001";
constexpr char kCashLabel[] = "1065";
constexpr char kCashText[] = "1004";
constexpr char kBankLabel[] = "1070";
constexpr char kBankText[] = "1019";
constexpr char kDebtLabel[] = "1066";
constexpr char kDebtText[] = "1021";
constexpr char kTotalLabel[] = "1071";
constexpr char kTotalText[] = "1023";
constexpr char kHealthLabel[] = "1067";
constexpr char kHealthText[] = "1057";
constexpr char kHealthBar[] = "1029";
constexpr char kGunsLabel[] = "1068";
constexpr char kGunsText[] = "1059";
constexpr char kLogEdit[] = "1061";
constexpr char kJetButton[] = "1034";
constexpr char kEndGameButton[] = "1040";
constexpr char kBuySellButton[] = "1036";
constexpr char kFinancesButton[] = "1038";
constexpr char kGunsButton[] = "1007";
constexpr char kHospitalButton[] = "1044";
constexpr char kSplashPicture[] = "139";
constexpr char kProgramIcon[] = "128";
