#pragma once
#include <string>
#include <vector>

class CKStallDoc;

// The travel dialog's rows: every district but the current one, in table order. A row's
// district is its entry here.
std::vector<int> JetDestinations(const CKStallDoc& doc);
// The line above the travel list.
std::wstring JetLocationText(const CKStallDoc& doc);
// The new-game dialog's Cancel reads Exit once a game has ended.
std::wstring NewGameCancelText(int bShowExit);
