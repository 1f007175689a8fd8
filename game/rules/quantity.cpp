/*
 * Holds one amount that typed text, slider moves and Max all change, and works out the texts shown
 * for it. Typed text is checked in ChangeQuantity, whose result picks the wording in RefusalText.
 */
#include "game/rules/quantity.h"

#include "game/rules/game_text.h"
#include "game/rules/money.h"

#include <algorithm>
#include <limits>

CQuantity::CQuantity(const QuantityRequest& request)
    : m_nMax(request.nMax), m_nPrice(request.nPrice), m_nAvgPrice(request.nAvgPrice) {}

CQuantity::Read CQuantity::ChangeQuantity(const std::wstring& text) {
    // Ten digits are enough for the largest int, 2147483647, and few enough that stoll cannot
    // overflow; a sign or a space is refused.
    if (text.empty() || text.size() > 10 ||
        !std::all_of(text.begin(), text.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; }))
        return Read::NotANumber;
    const long long value = std::stoll(text);
    if (value > std::numeric_limits<int>::max())
        return Read::NotANumber;
    m_nQuantity = static_cast<int>(value);
    return m_nQuantity >= m_nMin && m_nQuantity <= m_nMax ? Read::Ok : Read::OutOfRange;
}

void CQuantity::Slide(int position) {
    if (position >= m_nMin && position <= m_nMax)
        m_nQuantity = position;
}

void CQuantity::Max() {
    m_nQuantity = m_nMax;
}

std::wstring CQuantity::RefusalText(Read read) const {
    if (read == Read::NotANumber)
        return L"Please enter an integer.";
    return FormatText(L"Please enter an integer between %d and %d.", {m_nMin, m_nMax});
}

int CQuantity::SliderPosition() const {
    // std::max keeps the bounds in order when m_nMax is below m_nMin, which std::clamp requires.
    return std::clamp(m_nQuantity, m_nMin, std::max(m_nMin, m_nMax));
}

std::wstring CQuantity::Payout() const {
    return FormatText(L"$%d", {ToMoney(std::int64_t{m_nPrice} * m_nQuantity)});
}

std::wstring CQuantity::Profit() const {
    // 5 units priced at 30 and bought at 40 give 5 * (30 - 40) = -50, a loss.
    return FormatText(
        L"$%d", {ToMoney(std::int64_t{m_nQuantity} * (std::int64_t{m_nPrice} - m_nAvgPrice))});
}
