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

// The doctor sews the player up for a fee; true when the record changed.
bool VisitHospital(CKStallDoc& doc);

// The place a ranking sentence ends with, 0 when it ends with no number.
int PlaceFromRanking(const std::wstring& text);
// Records the result, tells the ranking and marks the game as over; the row of the
// high-score list to mark, or -1.
int EndGame(CKStallDoc& doc);
