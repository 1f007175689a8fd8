#pragma once
// The Launcher page's layout, launcher_page.xrc: its name and its controls' names.
// wxWidgets takes a control's numeric name for its id: XRCID(kName) is the number.
constexpr char kLauncherPageLayout[] = "104";
constexpr char kThreeColumnsButton[] = "1004";
constexpr char kFourColumnsButton[] = "1005";
constexpr char kFiveColumnsButton[] = "1006";
constexpr char kThreeRowsButton[] = "1016";
constexpr char kSixRowsButton[] = "1017";
constexpr char kNineRowsButton[] = "1018";
