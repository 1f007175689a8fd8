#pragma once
// The amount dialogs, game_quantity.xrc: their names and their controls'. wxWidgets takes a
// control's numeric name for its id: XRCID(kName) is the number.
constexpr char kQuantityDialog[] = "133";
constexpr char kSellDrugsDialog[] = "142";
constexpr char kQuantityCaptionText[] = "1082";
constexpr char kQuantityInfoText[] = "1050";
constexpr char kQuantityPromptText[] = "1048";
constexpr char kQuantityEdit[] = "1043";
constexpr char kMaxButton[] = "1011";
constexpr char kQuantitySlider[] = "1006";
constexpr char kPayoutText[] = "1031";
constexpr char kProfitText[] = "1030";
