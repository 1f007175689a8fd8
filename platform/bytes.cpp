/*
 * Text is converted to and from UTF-16 units, and numbers to and from little-endian bytes. Wider
 * numbers are made of narrower ones, low half first, in the writer and the reader alike.
 */
#include "platform/bytes.h"

namespace ce {

std::vector<std::uint16_t> Utf16Of(const std::wstring& text) {
    std::vector<std::uint16_t> units;
    units.reserve(text.size());
    for (const wchar_t c : text) {
        const auto code = static_cast<std::uint32_t>(c);
        if (code < 0x10000) {
            units.push_back(static_cast<std::uint16_t>(code));
        } else {
            // U+1F600 less 0x10000 is 0xF600: its upper bits 0x3D give 0xD83D, its low ten bits
            // 0x200 give 0xDE00.
            units.push_back(static_cast<std::uint16_t>(0xD800 + ((code - 0x10000) >> 10)));
            units.push_back(static_cast<std::uint16_t>(0xDC00 + ((code - 0x10000) & 0x3FF)));
        }
    }
    return units;
}

std::wstring TextOfUtf16(std::span<const std::uint16_t> units) {
    std::wstring text;
    text.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        const std::uint32_t u = units[i];
        // The bound is tested before the next unit is looked at, so a high half at the very end is
        // kept alone.
        const bool pair = u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() &&
                          units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000;
        if (pair)
            text += static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (units[++i] - 0xDC00));
        else
            text += static_cast<wchar_t>(u);
    }
    return text;
}

void ByteWriter::Word(std::uint16_t w) {
    Byte(w & 0xFF);
    Byte(w >> 8);
}

void ByteWriter::Dword(std::uint32_t d) {
    Word(d & 0xFFFF);
    Word(d >> 16);
}

bool ByteReader::Has(std::size_t count) {
    // Once false, m_ok cannot become true again, even for a smaller read that would fit.
    m_ok = m_ok && Left() >= count;
    return m_ok;
}

std::uint8_t ByteReader::Byte() {
    return Has(1) ? m_bytes[m_pos++] : 0;
}

std::uint16_t ByteReader::Word() {
    if (!Has(2))
        return 0;
    // The low byte needs its own statement, since C++ does not fix which operand of | is evaluated
    // first.
    const std::uint16_t lo = Byte();
    return lo | static_cast<std::uint16_t>(Byte() << 8);
}

std::uint32_t ByteReader::Dword() {
    if (!Has(4))
        return 0;
    const std::uint32_t lo = Word();
    return lo | std::uint32_t{Word()} << 16;
}

} // namespace ce
