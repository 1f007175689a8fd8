#pragma once
// The file browser's layout, file_browser.xrc: its name and its controls' names; its buttons are
// the commands of its menu bar. wxWidgets takes a control's numeric name for its id: XRCID(kName)
// is the number.
constexpr char kFileBrowserLayout[] = "101";
constexpr char kFolderTree[] = "1028";
constexpr char kBrowserOKCommand[] = "1";
constexpr char kBrowserCancelCommand[] = "2";
