#pragma once
// The program's commands (menu, toolbar, accelerators) by their numbers. wxWidgets takes
// menu ids below 0x7FFF only, so the windows know each command by its number less 0x8000.
constexpr int CommandId(int number) {
    return number - 0x8000;
}

constexpr int kNewGameCommand = 32774;    // File > New...
constexpr int kHighScoresCommand = 32775; // Info > High Scores
constexpr int kOpenGameCommand = 32776;   // File > Open...
constexpr int kSaveGameCommand = 32777;   // File > Save...
constexpr int kSaveGameAsCommand = 32778; // File > Save As...
constexpr int kSoundCommand = 32779;      // Info > Sound, and the toolbar's sound-on button
constexpr int kSoundOffCommand = 32780;   // the toolbar's sound-off button
constexpr int kOptionsCommand = 32781;    // File > Options...
constexpr int kFileNewCommand = 57600;    // Ctrl+N
constexpr int kFileOpenCommand = 57601;   // Ctrl+O
constexpr int kFileSaveCommand = 57603;   // Ctrl+S
constexpr int kCopyCommand = 57634;       // Ctrl+C
constexpr int kCutCommand = 57635;        // Ctrl+X
constexpr int kPasteCommand = 57637;      // Ctrl+V
constexpr int kUndoCommand = 57643;       // Ctrl+Z
constexpr int kAboutCommand = 57664;      // Info > About KStall...
constexpr int kExitCommand = 57665;       // File > Exit, Ctrl+Q
