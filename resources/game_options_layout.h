#pragma once
// The Options pages, game_options.xrc: their names and their controls'. wxWidgets takes a control's
// numeric name for its id: XRCID(kName) is the number.
constexpr char kDrugsPage[] = "143";
constexpr char kCopsPage[] = "144";
constexpr char kGamePage[] = "145";
constexpr char kDrugList[] = "1032";
constexpr char kDrugNameEdit[] = "1022";
constexpr char kMinPriceEdit[] = "1033";
constexpr char kMaxPriceEdit[] = "1035";
constexpr char kCheapCheck[] = "1037";
constexpr char kExpensiveCheck[] = "1039";
constexpr char kCheapTextEdit[] = "1041";
constexpr char kEscapeProbEdit[] = "1042";
constexpr char kDeputyEscapeEdit[] = "1045";
constexpr char kHitProbEdit[] = "1047";
constexpr char kDeputyHitEdit[] = "1049";
constexpr char kDropProbEdit[] = "1051";
constexpr char kJailCardEdit[] = "1052";
constexpr char kToughnessEdit[] = "1054";
constexpr char kDamageEdit[] = "1056";
constexpr char kShowMessagesCheck[] = "1058";
constexpr char kMaxDragDropCheck[] = "1072";
constexpr char kLoanMultiplierEdit[] = "1073";
constexpr char kMinLoanEdit[] = "1074";
