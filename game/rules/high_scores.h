#pragma once
#include <string>
#include <vector>

class CGameHost;

constexpr int kHighScoreSlots = 11;

// One slot of the list, HiScores\1 (the best) to HiScores\11 under the game's profile.
struct HighScore {
    std::wstring strName = L"01110001";
    int nMoney = -999999999;
    std::wstring strAlive;

    // A slot is empty only while all three values read as the empty slot's.
    bool IsEmpty() const;
    bool operator==(const HighScore&) const = default;
};

HighScore ReadHighScore(int slot);
// The results to list, best first.
std::vector<HighScore> HighScoreRows();
// Asks first; true when the list was erased.
bool ClearHighScores(CGameHost& host);
