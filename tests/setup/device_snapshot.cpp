/*
 * Walks a root and maps each relative path to the file's bytes, so that snapshots taken before and
 * after a call compare with ==; links to folders are not entered.
 */
#include "tests/setup/device_snapshot.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

std::map<std::string, std::string> SnapshotOf(const fs::path& root) {
    std::map<std::string, std::string> entries;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        // Whatever is not a regular file keeps this mark, so an empty folder left behind shows
        // too.
        std::string content = "<folder>";
        if (entry.is_regular_file()) {
            std::ostringstream bytes;
            bytes << std::ifstream(entry.path(), std::ios::binary).rdbuf();
            content = bytes.str();
        }
        entries[fs::relative(entry.path(), root).string()] = content;
    }
    return entries;
}
