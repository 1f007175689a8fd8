#pragma once
// The sheet's row of commands, command_bar.xrc: its name and the page commands' names; the sheet's
// own OK and Cancel are wxID_OK and wxID_CANCEL. wxWidgets takes a control's numeric name for its
// id: XRCID(kName) is the number.
constexpr char kCommandBarLayout[] = "129";
constexpr char kApplyCommand[] = "1";
constexpr char kCancelCommand[] = "2";
