#pragma once
// Open and Save As, game_file_dialog.xrc: its dialog's name and its controls'. wxWidgets takes a
// control's numeric name for its id: XRCID(kName) is the number.
constexpr char kFileDialog[] = "150";
constexpr char kFileFolderTree[] = "1076";
constexpr char kFileList[] = "1077";
constexpr char kFileNameLabel[] = "1078";
constexpr char kFileNameEdit[] = "1079";
