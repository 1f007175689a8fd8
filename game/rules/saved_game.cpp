/*
 * Turns the game record into the bytes of a saved game and back, and reads and writes the file
 * that holds them. Saving runs from CaptureGame through EncodeSavedGame to bytes that
 * WriteGameFile can store. Loading decodes into a separate SavedGame, checks it with IsPlayable
 * and then lets TakeOver change the record. Encoder and decoder must keep the same field order,
 * since the file has no field names.
 */
#include "game/rules/saved_game.h"

#include "game/rules/money.h"
#include "platform/bytes.h"
#include "platform/files.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr std::uint32_t kVersionTag = 0x3F800000; // 1.0f

// The framework's archived wide string: FF FE FF, the length in UTF-16 units in the shortest
// of its three forms, then the units.
void WriteArchivedString(ce::ByteWriter& out, const std::wstring& text) {
    // The length written counts these units and not wchar_t characters, which differ where wchar_t
    // is 32 bits wide and a character needs two units.
    const std::vector<std::uint16_t> units = ce::Utf16Of(text);
    out.Byte(0xFF);
    out.Word(0xFFFE);
    const size_t length = units.size();
    // 254 units fit the one-byte form; 255 units are written as FF and the word 00FF. A length of
    // 65534 already takes the dword form, because as a word it would be 0xFFFE, which
    // ReadArchivedString refuses.
    if (length < 0xFF) {
        out.Byte(static_cast<std::uint8_t>(length));
    } else if (length < 0xFFFE) {
        out.Byte(0xFF);
        out.Word(static_cast<std::uint16_t>(length));
    } else {
        out.Byte(0xFF);
        out.Word(0xFFFF);
        out.Dword(static_cast<std::uint32_t>(length));
    }
    for (const std::uint16_t u : units)
        out.Word(u);
}

std::optional<std::wstring> ReadArchivedString(ce::ByteReader& in) {
    if (in.Byte() != 0xFF || in.Word() != 0xFFFE)
        return std::nullopt;
    std::uint32_t length = in.Byte();
    if (length == 0xFF) {
        length = in.Word();
        if (length == 0xFFFE)
            return std::nullopt;
        if (length == 0xFFFF)
            length = in.Dword();
    }
    // The length comes from the file, so it is held against the bytes left before memory is set
    // aside for it. With 10 bytes left, a length of 6 is refused; halving Left() avoids the
    // overflow that doubling the length could bring.
    if (!in.ok() || length > in.Left() / 2)
        return std::nullopt;
    std::vector<std::uint16_t> units(length);
    for (std::uint16_t& u : units)
        u = in.Word();
    return ce::TextOfUtf16(units);
}

bool InRange(int value, int lo, int hi) {
    return value >= lo && value <= hi;
}

// Whatever play can reach, and only what holds together: the coat holds exactly what is
// carried, the gun total is the sum of the gun counts, health and district are in range.
// Money, prices and the day may take any value the record can hold; the rules keep their
// sums in range. The net worth is not read; it follows from the rest.
bool IsPlayable(const SavedGame& game) {
    if (!InRange(game.nDistrict, 0, kDistrictCount - 1) || game.nDay < 1 ||
        !InRange(game.nHealth, 0, 100))
        return false;
    // Counts may be as large as an int, so the sums are kept in 64 bits; a wrapped sum could match
    // the stored total by accident.
    std::int64_t carried = 0;
    for (int i = 0; i < kDrugCount; ++i) {
        if (game.aDrugHeld[i].nUnits < 0 || !InRange(game.anPriceState[i], 0, 2))
            return false;
        carried += game.aDrugHeld[i].nUnits;
    }
    std::int64_t guns = 0;
    for (int j = 0; j < kGunCount; ++j) {
        const int count = game.aGunHeld[j].nCount;
        if (count < 0)
            return false;
        guns += count;
        carried += std::int64_t{count} * kGuns[j].nSpace;
    }
    return guns == game.nGuns && carried == game.nCoatUsed && game.nCoatUsed <= game.nCoatSize;
}

SavedGame CaptureGame(const CKStallDoc& doc, const std::wstring& log) {
    // The values fill SavedGame by position. Many of them are plain ints, so a changed order in
    // either place still compiles and puts numbers in the wrong fields.
    return {doc.m_aDrugHeld,
            doc.m_anPrice,
            doc.m_anPriceState,
            doc.m_aGunHeld,
            doc.m_nGuns,
            doc.m_nCash,
            doc.m_nDebt,
            doc.m_nBank,
            doc.m_nTotal,
            doc.m_nCoatSize,
            doc.m_nCoatUsed,
            doc.m_nHealth,
            doc.m_nDay,
            doc.m_nDistrict,
            doc.m_bCanBorrow,
            doc.m_bCanBuyGun,
            log};
}

void TakeOver(CKStallDoc& doc, const SavedGame& game) {
    doc.m_aDrugHeld = game.aDrugHeld;
    doc.m_anPrice = game.anPrice;
    doc.m_anPriceState = game.anPriceState;
    doc.m_aGunHeld = game.aGunHeld;
    doc.m_nGuns = game.nGuns;
    // SetMoney takes the bank before the debt, the reverse of the file. nTotal is not passed on
    // here.
    doc.SetMoney(game.nCash, game.nBank, game.nDebt);
    doc.m_nCoatSize = game.nCoatSize;
    doc.m_nCoatUsed = game.nCoatUsed;
    doc.m_nHealth = game.nHealth;
    doc.m_nDay = game.nDay;
    doc.m_nDistrict = game.nDistrict;
    doc.m_bCanBorrow = game.bCanBorrow;
    doc.m_bCanBuyGun = game.bCanBuyGun;
}

} // namespace

std::vector<std::uint8_t> EncodeSavedGame(const SavedGame& game) {
    ce::ByteWriter out;
    out.Dword(kVersionTag);
    for (int i = 0; i < kDrugCount; ++i) {
        out.Int(game.aDrugHeld[i].nUnits);
        out.Int(game.aDrugHeld[i].nAvgPrice);
        out.Int(game.anPrice[i]);
        out.Int(game.anPriceState[i]);
    }
    for (const GunHolding& gun : game.aGunHeld) {
        out.Int(gun.nCount);
        out.Int(gun.nAvgPrice);
    }
    for (const int value : {game.nGuns, game.nCash, game.nDebt, game.nBank, game.nTotal,
                            game.nCoatSize, game.nCoatUsed, game.nHealth, game.nDay, game.nDistrict,
                            game.bCanBorrow, game.bCanBuyGun})
        out.Int(value);
    WriteArchivedString(out, game.strLog);
    return out.Take();
}

std::optional<SavedGame> DecodeSavedGame(std::span<const std::uint8_t> bytes) {
    ce::ByteReader in(bytes);
    if (in.Dword() != kVersionTag)
        return std::nullopt;
    SavedGame game;
    // Single reads go unchecked here; in.ok() after the log tells whether the file was long
    // enough.
    for (int i = 0; i < kDrugCount; ++i) {
        game.aDrugHeld[i].nUnits = in.Int();
        game.aDrugHeld[i].nAvgPrice = in.Int();
        game.anPrice[i] = in.Int();
        game.anPriceState[i] = in.Int();
    }
    for (GunHolding& gun : game.aGunHeld) {
        gun.nCount = in.Int();
        gun.nAvgPrice = in.Int();
    }
    // nTotal is read to keep the later fields in their places; its value is replaced below.
    for (int* value : {&game.nGuns, &game.nCash, &game.nDebt, &game.nBank, &game.nTotal,
                       &game.nCoatSize, &game.nCoatUsed, &game.nHealth, &game.nDay, &game.nDistrict,
                       &game.bCanBorrow, &game.bCanBuyGun})
        *value = in.Int();
    std::optional<std::wstring> log = ReadArchivedString(in);
    if (!log || !in.ok() || !IsPlayable(game))
        return std::nullopt;
    // Cash 500, bank 1000 and debt 2000 sum to -500; the sum is made in 64 bits before it goes
    // through ToMoney.
    game.nTotal = ToMoney(std::int64_t{game.nCash} + game.nBank - game.nDebt);
    game.strLog = std::move(*log);
    return game;
}

std::vector<std::uint8_t> StoreGame(CKStallDoc& doc, const std::wstring& log) {
    std::vector<std::uint8_t> bytes = EncodeSavedGame(CaptureGame(doc, log));
    doc.m_bGameOver = 0;
    return bytes;
}

bool LoadGame(CKStallDoc& doc, std::span<const std::uint8_t> bytes, std::wstring& log) {
    const std::optional<SavedGame> game = DecodeSavedGame(bytes);
    if (!game) {
        // The record still holds the old game here, since decoding fills a SavedGame of its own.
        // The district is set before ResetGame runs, and log stays as the caller passed it.
        doc.m_host.MessageBox(L"Incorrect version or bad file.  Starting a new game....");
        doc.m_nDistrict = 0;
        doc.m_host.SetLog(L"");
        doc.ResetGame();
        return false;
    }
    TakeOver(doc, *game);
    log = game->strLog;
    doc.m_bGameOver = 0;
    return true;
}

bool NeedsSaveName(const std::wstring& path) {
    return path.empty() || path == L"Kerbstall";
}

std::optional<std::vector<std::uint8_t>> ReadGameFile(const std::wstring& path) {
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(ce::OpenFile(path, "rb"),
                                                               std::fclose);
    if (!file)
        return std::nullopt;
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[4096];
    size_t got;
    while ((got = std::fread(block, 1, sizeof block, file.get())) > 0)
        bytes.insert(bytes.end(), block, block + got);
    // fread returns 0 at the end of the file and on an error alike; ferror tells them apart, so
    // half a file is not returned as a whole one.
    if (std::ferror(file.get()))
        return std::nullopt;
    return bytes;
}

bool WriteGameFile(const std::wstring& path, std::span<const std::uint8_t> bytes) {
    return ce::WriteFileDurably(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}
