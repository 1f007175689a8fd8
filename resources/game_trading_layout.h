#pragma once
// Buy/Sell, game_trading.xrc: its dialog's name, its controls' and the drag picture's. wxWidgets
// takes a control's numeric name for its id: XRCID(kName) is the number.
constexpr char kBuySellDialog[] = "130";
constexpr char kTradeCashText[] = "1055";
constexpr char kTradeCoatText[] = "1053";
constexpr char kDrugsForSaleList[] = "1005";
constexpr char kYourDrugsList[] = "1002";
constexpr char kBuyDrugButton[] = "1008";
constexpr char kSellDrugButton[] = "1012";
constexpr char kDropDrugButton[] = "1015";
constexpr char kDragPicture[] = "140";
