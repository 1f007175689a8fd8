#pragma once
// The Restore page's layout, restore_page.xrc: its name and its buttons' names.
// wxWidgets takes a control's numeric name for its id: XRCID(kName) is the number.
constexpr char kRestorePageLayout[] = "105";
constexpr char kBackupSettingsButton[] = "1007";
constexpr char kRestoreSettingsButton[] = "1008";
constexpr char kRestoreThemeButton[] = "1009";
constexpr char kBackupThemeButton[] = "1010";
