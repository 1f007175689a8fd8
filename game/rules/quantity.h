#pragma once
#include "game/rules/game_host.h"

#include <string>

// The amount of an amount dialog, kept in step between its edit, its slider and Max. The
// sale dialog also shows the payout and the profit of the amount.
class CQuantity {
public:
    enum class Read { Ok, NotANumber, OutOfRange };

    explicit CQuantity(const QuantityRequest& request);

    // The edit changed: the amount becomes the number typed even when it lies outside the
    // range, as the dialog's check leaves it; NotANumber keeps the amount.
    Read ChangeQuantity(const std::wstring& text);
    // The slider was moved: positions outside the range change nothing.
    void Slide(int position);
    void Max();
    // The box that refuses a reading other than Ok, in the phone framework's words.
    std::wstring RefusalText(Read read) const;

    // The slider keeps itself inside its range.
    int SliderPosition() const;
    std::wstring Payout() const;
    std::wstring Profit() const;

    int m_nQuantity = 1;
    int m_nMin = 1;
    int m_nMax;
    int m_nPrice;
    int m_nAvgPrice;
};
