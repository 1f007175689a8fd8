/*
 * Answers what the main screen may offer on the current day and in the current district, prepares
 * its texts, and runs the hospital visit and the end of the game. EndGame has the record store its
 * result first, then takes the place back out of the returned sentence to find the row to mark.
 */
#include "game/rules/main_view_rules.h"

#include "game/rules/game_text.h"
#include "game/rules/kstall_doc.h"

#include <cwctype>

bool IsServiceOpen(const CKStallDoc& doc, Service service) {
    switch (service) {
    case Service::Finances:
        return doc.m_nDistrict == 0;
    case Service::Guns:
        return doc.m_nDistrict == 1;
    case Service::Hospital:
        return doc.m_nDistrict == 6;
    }
    return false;
}

bool ShowsEndGame(const CKStallDoc& doc) {
    return doc.m_nDay >= doc.m_nMaxDays;
}

void WarnIfOneDayLeft(CKStallDoc& doc) {
    if (doc.m_nDay == doc.m_nMaxDays - 1)
        doc.m_host.MessageBox(L"You have only one day left!");
}

std::wstring DayText(const CKStallDoc& doc) {
    return FormatText(L"%d/%d", {doc.m_nDay, doc.m_nMaxDays});
}

std::wstring MoneyText(int amount) {
    return FormatText(L"$%d", {amount});
}

std::wstring LogDisplayText(const std::wstring& log, size_t rowChars) {
    std::wstring shown;
    shown.reserve(log.size());
    size_t run = 0;
    for (const wchar_t c : log) {
        if (std::iswspace(c)) {
            run = 0;
        } else if (run == rowChars) {
            // The character that did not fit starts the new row, so the run restarts at 1. With
            // rowChars 3, "abcdef" becomes "abc" and "def", while "abc" alone gets no break.
            shown += L'\n';
            run = 1;
        } else {
            ++run;
        }
        shown += c;
    }
    return shown;
}

bool VisitHospital(CKStallDoc& doc) {
    doc.m_host.PlayGameSound(L"Sounds\\Hospital.wav");
    if (doc.m_nHealth >= 100) {
        doc.m_host.MessageBox(L"You are at full health already");
        return false;
    }
    // Worse health raises the upper bound: 1800 at health 40, 2000 at 0. Health is below 100 here,
    // so the bound stays above 1500 and the range is never empty.
    const int fee = doc.m_random.RandomRange(1000, 2000 - 5 * doc.m_nHealth);
    // Cash equal to the fee is enough. The test comes before the question, so the player is not
    // offered a treatment he cannot pay for.
    if (doc.m_nCash < fee) {
        doc.m_host.MessageBox(L"You do not have enough money to get fixed up");
        return false;
    }
    if (!doc.m_host.AskYesNo(FormatText(L"Do you pay a doctor $%d to sew you up?", {fee})))
        return false;
    doc.m_nHealth = 100;
    doc.ChangeCash(-fee);
    return true;
}

int PlaceFromRanking(const std::wstring& text) {
    const size_t blank = text.rfind(L' ');
    const std::wstring last = blank == std::wstring::npos ? text : text.substr(blank + 1);
    int place = 0;
    for (const wchar_t c : last) {
        // The limit stops the loop before place can overflow an int. A last word such as "time"
        // stops at its first letter and gives 0.
        if (!std::iswdigit(c) || place > 100000)
            break;
        place = place * 10 + (c - L'0');
    }
    return place;
}

int EndGame(CKStallDoc& doc) {
    const std::wstring text = doc.RecordHighScore();
    if (!text.empty())
        doc.m_host.MessageBox(text);
    const int place = PlaceFromRanking(text);
    doc.m_bGameOver = 1;
    // Places count from 1 and list rows from 0, so place 1 marks row 0.
    return place > 0 ? place - 1 : -1;
}
