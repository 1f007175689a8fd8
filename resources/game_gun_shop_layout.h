#pragma once
// The gun shop, game_gun_shop.xrc: its dialog's name and its controls'. wxWidgets takes a control's
// numeric name for its id: XRCID(kName) is the number.
constexpr char kGunShopDialog[] = "135";
constexpr char kGunShopCashText[] = "1055";
constexpr char kGunShopCoatText[] = "1053";
constexpr char kYourGunsList[] = "1002";
constexpr char kGunsForSaleList[] = "1005";
constexpr char kBuyGunButton[] = "1008";
constexpr char kSellGunButton[] = "1012";
constexpr char kDropGunButton[] = "1015";
