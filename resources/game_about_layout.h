#pragma once
// The About pages, game_about.xrc: their names. wxWidgets takes a control's numeric name for its
// id: XRCID(kName) is the number.
constexpr char kAboutGeneralPage[] = "146";
constexpr char kAboutSourcePage[] = "147";
constexpr char kAboutGraphicsPage[] = "148";
