#pragma once
#include <string>

// The shell's link between saved games and the program: .ksg files open with the program
// given (its device path) and show its first icon. Written at every start; failures are
// ignored.
void RegisterFileType(const std::wstring& programPath);

// A sound file named relative to the program's folder.
std::wstring GameSoundPath(const std::wstring& programPath, const std::wstring& relativePath);
