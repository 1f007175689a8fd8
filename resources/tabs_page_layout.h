#pragma once
// The Tabs page's layout, tabs_page.xrc: its name and its controls' names.
// wxWidgets takes a control's numeric name for its id: XRCID(kName) is the number.
constexpr char kTabsPageLayout[] = "103";
constexpr char kMoveUpButton[] = "1001";
constexpr char kMoveDownButton[] = "1002";
constexpr char kTabList[] = "1003";
