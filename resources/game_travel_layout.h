#pragma once
// Jet, new game and the player's name, game_travel.xrc: their names and their controls'. wxWidgets
// takes a control's numeric name for its id: XRCID(kName) is the number.
constexpr char kJetDialog[] = "132";
constexpr char kNewGameDialog[] = "131";
constexpr char kEnterNameDialog[] = "141";
constexpr char kLocationText[] = "1024";
constexpr char kDistrictList[] = "1020";
constexpr char kPlayerNameEdit[] = "1022";
constexpr char kRankText[] = "1060";
