#pragma once
#include "game/rules/kstall_doc.h"

#include <array>
#include <string>

// The sound switch, kept under Preferences beside the game's other preferences but read and
// written by the application, at start and on each toggle.
int LoadPlaySound();
void SavePlaySound(int bPlaySound);

// The cop parameters in their registry order.
enum CopParameterIndex {
    kEscapeProb,
    kDeputyEscape,
    kHitProb,
    kDeputyHit,
    kDamage,
    kToughness,
    kDropProb,
    kJailCard,
    kCopParameterCount
};

struct IntRange {
    int nMin;
    int nMax;
};

// What the Options page accepts for a cop parameter; loading holds stored values to it too.
IntRange CopParameterRange(CopParameterIndex index);

// What the Options sheet edits: copies of the drug table, the cop parameters and the game
// preferences, taken from the record before the sheet opens.
struct GameOptions {
    std::array<DrugInfo, kDrugCount> aDrug;
    std::array<int, kCopParameterCount> anCop;
    int bShowMessages;
    int bMaxDragDrop;
    int nLoanMultiplier;
    int nMinLoanAmount;
};

GameOptions OptionsOf(const CKStallDoc& doc);
// After OK: every value goes back into the record, changed or not, and all are saved.
void ApplyOptions(CKStallDoc& doc, const GameOptions& options);

// The data-exchange check of an Options number field: the message refusing the text, or
// empty when it holds a whole number within range; value then holds it.
std::wstring CheckIntField(const std::wstring& text, IntRange range, int& value);
