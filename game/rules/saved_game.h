#pragma once
#include "game/rules/kstall_doc.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

// What a saved game holds: the game state of the record (in the file's order) and the
// announcement log. A file is read whole into one of these and checked before the record
// takes anything from it.
struct SavedGame {
    std::array<DrugHolding, kDrugCount> aDrugHeld{};
    std::array<int, kDrugCount> anPrice{};
    std::array<int, kDrugCount> anPriceState{};
    std::array<GunHolding, kGunCount> aGunHeld{};
    int nGuns = 0;
    int nCash = 0;
    int nDebt = 0;
    int nBank = 0;
    int nTotal = 0;
    int nCoatSize = 0;
    int nCoatUsed = 0;
    int nHealth = 0;
    int nDay = 0;
    int nDistrict = 0;
    int bCanBorrow = 0;
    int bCanBuyGun = 0;
    std::wstring strLog;

    bool operator==(const SavedGame&) const = default;
};

std::vector<std::uint8_t> EncodeSavedGame(const SavedGame& game);
// Nothing for a file that is not a whole saved game of this version or holds values the
// game cannot hold together: a coat that does not hold exactly what is carried, a gun total
// that is not the sum of the counts, a negative count, a day before the first, health outside
// 0 to 100, a district or price state that is none. The net worth is taken from cash, bank
// and debt, whatever the file says.
std::optional<SavedGame> DecodeSavedGame(std::span<const std::uint8_t> bytes);

// The bytes of the game in progress with the log given; saving clears the game-over flag.
std::vector<std::uint8_t> StoreGame(CKStallDoc& doc, const std::wstring& log);
// Takes a saved game over into the record and hands back its log. A file that does not
// decode is refused with the game's message and a new game in Northside (the caller's log
// is cleared first); it must not become the document's file then, so false is returned.
bool LoadGame(CKStallDoc& doc, std::span<const std::uint8_t> bytes, std::wstring& log);

// Save asks for a file name while the game has none: a new game's path is "Kerbstall".
bool NeedsSaveName(const std::wstring& path);

// The whole file, or nothing when it cannot be opened or read.
std::optional<std::vector<std::uint8_t>> ReadGameFile(const std::wstring& path);
// Replaces the file durably: a failed write (full storage) leaves the old game as it was.
bool WriteGameFile(const std::wstring& path, std::span<const std::uint8_t> bytes);
