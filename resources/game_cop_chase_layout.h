#pragma once
// The police chase, game_cop_chase.xrc: its dialog's name and its controls'. wxWidgets takes a
// control's numeric name for its id: XRCID(kName) is the number.
constexpr char kCopChaseDialog[] = "137";
constexpr char kChaseHeaderText[] = "1063";
constexpr char kRunButton[] = "1009";
constexpr char kStayButton[] = "1018";
constexpr char kFightButton[] = "1013";
constexpr char kChaseHealthText[] = "1057";
constexpr char kChaseHealthBar[] = "1029";
constexpr char kChaseGunsText[] = "1059";
