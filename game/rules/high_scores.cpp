/*
 * Keeps the ranked results in the profile, one section per slot. RecordHighScore finds the first
 * slot the new total equals or beats, asks for a name, writes the result there and moves the
 * displaced entries down. Reading falls back to the values of a default HighScore, which is how an
 * unused slot is recognised.
 */
#include "game/rules/high_scores.h"

#include "game/rules/game_text.h"
#include "game/rules/kstall_doc.h"
#include "game/rules/profile.h"

namespace {

std::wstring SlotSection(int slot) {
    return L"HiScores\\" + std::to_wstring(slot);
}

void WriteHighScore(int slot, const HighScore& score) {
    const std::wstring section = SlotSection(slot);
    WriteProfileString(section, L"Name", score.strName);
    WriteProfileInt(section, L"Money", score.nMoney);
    WriteProfileString(section, L"Alive", score.strAlive);
}

} // namespace

bool HighScore::IsEmpty() const {
    return *this == HighScore{};
}

HighScore ReadHighScore(int slot) {
    const std::wstring section = SlotSection(slot);
    const HighScore empty;
    return {GetProfileString(section, L"Name", empty.strName),
            GetProfileInt(section, L"Money", empty.nMoney),
            GetProfileString(section, L"Alive", empty.strAlive)};
}

std::vector<HighScore> HighScoreRows() {
    std::vector<HighScore> rows;
    for (int slot = 1; slot <= kHighScoreSlots; ++slot) {
        HighScore score = ReadHighScore(slot);
        if (!score.IsEmpty())
            rows.push_back(std::move(score));
    }
    return rows;
}

bool ClearHighScores(CGameHost& host) {
    if (!host.AskYesNo(L"Are you sure you wish to erase all the high scores?"))
        return false;
    const HighScore empty;
    for (int slot = 1; slot <= kHighScoreSlots; ++slot) {
        const std::wstring section = SlotSection(slot);
        DeleteProfileValue(section, L"Name");
        WriteProfileInt(section, L"Money", empty.nMoney);
        DeleteProfileValue(section, L"Alive");
    }
    return true;
}

std::wstring CKStallDoc::RecordHighScore() {
    int place = 0;
    HighScore carried;
    // The loop ends with carried holding the entry about to be displaced. A total below -999999999
    // does not place even in an empty slot.
    for (int slot = 1; slot <= kHighScoreSlots && place == 0; ++slot) {
        carried = ReadHighScore(slot);
        // A result equal to a stored one goes above it.
        if (carried.nMoney <= m_nTotal)
            place = slot;
    }
    if (place == 0)
        return L"You didn't place this time";
    const std::wstring alive = m_nHealth >= 1 ? L"Yes" : L"No";
    m_host.PlayGameSound(L"Sounds\\Clap.wav");
    // Cancelling the dialog keeps the previous player name; the result is recorded either way.
    if (const auto name = m_host.EnterName(m_strPlayerName, FormatText(L"Number %d", {place})))
        m_strPlayerName = *name;
    WriteHighScore(place, {m_strPlayerName, m_nTotal, alive});
    // Each entry is read before its slot is overwritten. With place 3, old slot 3 goes to 4 and
    // old 4 to 5, until an empty entry is carried or slot 11 is written, whose old entry drops
    // out.
    for (int slot = place + 1; slot <= kHighScoreSlots && !carried.IsEmpty(); ++slot) {
        HighScore old = ReadHighScore(slot);
        WriteHighScore(slot, carried);
        carried = std::move(old);
    }
    // The number has to stay the last word, because PlaceFromRanking reads it from there.
    return FormatText(L"You kick ass!  You rank number %d", {place});
}
