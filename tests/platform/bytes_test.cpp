/*
 * Checks the conversion between wide text and UTF-16 units, and the little-endian byte writer and
 * reader. Text is converted in both directions, and surrogates without a partner must pass through
 * as they are. The writer's bytes are compared with a literal list before the reader gets them, so
 * an error common to both cannot cancel out.
 */
#include "platform/bytes.h"

#include <gtest/gtest.h>

namespace {

using Units = std::vector<std::uint16_t>;

TEST(Utf16, CharactersAndUnitsBothWays) {
    // 0x10000 is the lowest character that needs a pair, which gives the lowest halves, D800 and
    // DC00; 0x10FFFF is the highest and gives DBFF and DFFF. Casting these to one wchar_t needs a
    // 32-bit wchar_t.
    const std::pair<std::wstring, Units> cases[] = {
        {L"", {}},
        {L"A\u00E9\u20AC\uFFFF", {0x41, 0xE9, 0x20AC, 0xFFFF}},
        {std::wstring(1, wchar_t(0x10000)), {0xD800, 0xDC00}},
        {std::wstring(1, wchar_t(0x10FFFF)) + L"x", {0xDBFF, 0xDFFF, 0x78}},
    };
    for (const auto& [text, units] : cases) {
        EXPECT_EQ(ce::Utf16Of(text), units);
        EXPECT_EQ(ce::TextOfUtf16(units), text);
    }
}

// Units that pair with nothing are kept, so a file's text survives a read and a write.
TEST(Utf16, UnpairedSurrogatesComeBackUnchanged) {
    const Units cases[] = {
        {0xD800},
        {0xDC00, 0xD800},
        {0x41, 0xDBFF, 0x42},
        {0xD800, 0xD800, 0xDC00},
    };
    for (const Units& units : cases)
        EXPECT_EQ(ce::Utf16Of(ce::TextOfUtf16(units)), units);
    // The first D800 is followed by no low half and stays alone; the second joins DC00 as 0x10000.
    EXPECT_EQ(ce::TextOfUtf16(Units{0xD800, 0xD800, 0xDC00}),
              std::wstring(1, wchar_t(0xD800)) + wchar_t(0x10000));
}

TEST(Bytes, WritesAndReadsLittleEndian) {
    ce::ByteWriter out;
    out.Byte(0xAB);
    out.Word(0x1234);
    out.Dword(0xDEADBEEF);
    out.Int(-2);
    const std::vector<std::uint8_t> bytes = out.Take();
    EXPECT_EQ(bytes, (std::vector<std::uint8_t>{0xAB, 0x34, 0x12, 0xEF, 0xBE, 0xAD, 0xDE, 0xFE,
                                                0xFF, 0xFF, 0xFF}));
    ce::ByteReader in(bytes);
    EXPECT_EQ(in.Byte(), 0xAB);
    EXPECT_EQ(in.Word(), 0x1234);
    EXPECT_EQ(in.Dword(), 0xDEADBEEFu);
    EXPECT_EQ(in.Int(), -2);
    EXPECT_TRUE(in.ok());
    EXPECT_EQ(in.Left(), 0u);
}

// A read past the end fails for good: what follows reads as 0 even where bytes are left.
TEST(Bytes, AFailedReadStaysFailed) {
    const std::vector<std::uint8_t> bytes = {0x01, 0x02, 0x03};
    ce::ByteReader in(bytes);
    EXPECT_EQ(in.Dword(), 0u);
    EXPECT_FALSE(in.ok());
    EXPECT_EQ(in.Byte(), 0);
    EXPECT_EQ(in.Word(), 0);
    EXPECT_FALSE(in.ok());
}

} // namespace
