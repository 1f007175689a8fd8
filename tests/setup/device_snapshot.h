#pragma once
// Every entry below a root with its bytes, so a test sees anything written anywhere,
// temporary files included.
#include <filesystem>
#include <map>
#include <string>

std::map<std::string, std::string> SnapshotOf(const std::filesystem::path& root);
