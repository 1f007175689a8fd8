#pragma once
// Checks that a window fits the phone's screen as a user meets it: every control can be
// reached and every button told from the others. The 240 x 320 tests run them on a screen
// of that size.
#include <vector>

class wxWindow;

// The window is no larger than the phone's screen, lies inside the screen it is on and asks
// for no minimum size larger than it was given; every shown control lies inside its parent's
// client area as given, or inside the range its parent's scroll bar reaches; no two shown
// buttons read the same.
void ExpectFitsScreen(wxWindow& window);

// The buttons share one row: each one's height spans the others' middle.
void ExpectOneRow(const std::vector<wxWindow*>& buttons);
