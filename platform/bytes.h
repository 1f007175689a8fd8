#pragma once
// Data as the device's files and registry hold it: little-endian numbers and UTF-16 text.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ce {

// A character past U+FFFF becomes a surrogate pair.
std::vector<std::uint16_t> Utf16Of(const std::wstring& text);
// A surrogate pair becomes one character; a surrogate without its other half is kept as it
// stands, so that every sequence of units comes back unchanged from Utf16Of.
std::wstring TextOfUtf16(std::span<const std::uint16_t> units);

class ByteWriter {
public:
    void Byte(std::uint8_t b) { m_bytes.push_back(b); }
    void Word(std::uint16_t w);
    void Dword(std::uint32_t d);
    void Int(int n) { Dword(static_cast<std::uint32_t>(n)); }
    std::vector<std::uint8_t> Take() { return std::move(m_bytes); }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Once a read runs past the end, ok() stays false and every read gives 0, so a caller reads
// a whole record and checks once.
class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}
    bool ok() const { return m_ok; }
    std::size_t Left() const { return m_bytes.size() - m_pos; }

    std::uint8_t Byte();
    std::uint16_t Word();
    std::uint32_t Dword();
    int Int() { return static_cast<int>(Dword()); }

private:
    bool Has(std::size_t count); // false, and from then on, when fewer bytes are left

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
    bool m_ok = true;
};

} // namespace ce
