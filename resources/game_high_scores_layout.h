#pragma once
// The high scores, game_high_scores.xrc: its dialog's name and its controls'. wxWidgets takes a
// control's numeric name for its id: XRCID(kName) is the number.
constexpr char kHighScoresDialog[] = "140";
constexpr char kScoresList[] = "1003";
constexpr char kClearScoresButton[] = "1017";
