#pragma once
// The Themes page's layout, themes_page.xrc: its name and its controls' names.
// wxWidgets takes a control's numeric name for its id: XRCID(kName) is the number.
constexpr char kThemesPageLayout[] = "106";
constexpr char kThemeList[] = "1013";
constexpr char kApplyThemeButton[] = "1014";
constexpr char kAddThemeButton[] = "1015";
constexpr char kRemoveThemeButton[] = "1019";
constexpr char kPreviewPicture[] = "1024";
