#pragma once
// The device's ANSI code page is Windows-1252, mapped byte for byte both ways.
#include <string>
#include <string_view>

namespace ce {

// A wide character the code page cannot hold becomes '?'.
std::string ToAnsiText(const std::wstring& text);
std::wstring FromAnsiText(const std::string& text);

// UTF-8 both ways; invalid bytes become U+FFFD.
std::string ToUtf8Text(const std::wstring& text);
std::wstring FromUtf8Text(const std::string& text);
bool IsValidUtf8(std::string_view text);

// The text in lower case, for comparing names the way the device does: file names, registry
// key and value names ignore letter case.
std::wstring FoldCase(const std::wstring& text);

} // namespace ce
