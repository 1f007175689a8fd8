#pragma once
// The progress dialog's layout, progress_dialog.xrc: its name and its controls' names.
// wxWidgets takes a control's numeric name for its id: XRCID(kName) is the number.
constexpr char kProgressDialogLayout[] = "102";
constexpr char kProgressText[] = "1011";
constexpr char kProgressCancelButton[] = "1012";
constexpr char kProgressBar[] = "1029";
