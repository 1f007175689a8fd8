#pragma once

// The sound switch, kept under Preferences beside the game's other preferences but read and
// written by the application, at start and on each toggle.
int LoadPlaySound();
void SavePlaySound(int bPlaySound);
