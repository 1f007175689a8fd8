#pragma once
#include <string>

class CKStallDoc;

// The rules of the main screen.

enum class Service { Finances, Guns, Hospital };

// Each service has its one district.
bool IsServiceOpen(const CKStallDoc& doc, Service service);
// End Game replaces Jet from the last day on, also on a day a jail term pushed past it.
bool ShowsEndGame(const CKStallDoc& doc);
// "You have only one day left!" on the day before the last.
void WarnIfOneDayLeft(CKStallDoc& doc);
// "%d/%d" of the day and the last day.
std::wstring DayText(const CKStallDoc& doc);
// "$%d".
std::wstring MoneyText(int amount);
// The log as the view shows it. The log edit lays out a run of characters without a space
// in time that grows with the square of its length, and can only break such a run where a
// row is full; so a run longer than rowChars (the most characters a row can show) gets a line
// break every rowChars characters. Words and ordinary lines are shown as they are.
std::wstring LogDisplayText(const std::wstring& log, size_t rowChars);

// The doctor sews the player up for a fee; true when the record changed.
bool VisitHospital(CKStallDoc& doc);

// The place a ranking sentence ends with, 0 when it ends with no number.
int PlaceFromRanking(const std::wstring& text);
// Records the result, tells the ranking and marks the game as over; the row of the
// high-score list to mark, or -1.
int EndGame(CKStallDoc& doc);
