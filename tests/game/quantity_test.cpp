/*
 * Drives the amount dialog's logic without a window. A request sets the maximum and, for a sale,
 * the price and average price; the object then takes slider moves, typed text and the Max button,
 * and keeps one quantity from which the slider position, payout and profit follow. The tests read
 * these back after each input, so a step often starts from what the step before it left.
 */
#include "game/rules/quantity.h"

#include <gtest/gtest.h>

namespace {

QuantityRequest Sale(int most, int price, int avgPrice) {
    QuantityRequest request;
    request.nMax = most;
    request.bSale = true;
    request.nPrice = price;
    request.nAvgPrice = avgPrice;
    return request;
}

} // namespace

TEST(Quantity, StartsAtOneWithPayoutAndProfitOfOneUnit) {
    const CQuantity sale(Sale(10, 150, 200));
    // Profit is price less average price, times the quantity: (150 - 200) x 1 = -50, with the
    // minus sign after the dollar sign.
    EXPECT_EQ(sale.m_nQuantity, 1);
    EXPECT_EQ(sale.SliderPosition(), 1);
    EXPECT_EQ(sale.Payout(), L"$150");
    EXPECT_EQ(sale.Profit(), L"$-50");
}

TEST(Quantity, EditSliderAndMaxStayInStep) {
    CQuantity q(Sale(10, 150, 100));
    q.Max();
    EXPECT_EQ(q.m_nQuantity, 10);
    EXPECT_EQ(q.SliderPosition(), 10);
    EXPECT_EQ(q.Payout(), L"$1500");
    EXPECT_EQ(q.Profit(), L"$500");

    q.Slide(4);
    EXPECT_EQ(q.m_nQuantity, 4);
    EXPECT_EQ(q.Payout(), L"$600");
    // Positions outside 1 to 10 are ignored, not clamped, so the 4 stays.
    q.Slide(11);
    q.Slide(0);
    EXPECT_EQ(q.m_nQuantity, 4);

    const struct {
        std::wstring text;
        CQuantity::Read read;
        // The two differ on bad input: the quantity keeps a typed 11, or becomes 0 when the text
        // is no number, while the slider is held within 1 to 10.
        int quantity, slider;
    } typed[] = {
        {L"7", CQuantity::Read::Ok, 7, 7},
        {L"10", CQuantity::Read::Ok, 10, 10},
        {L"11", CQuantity::Read::OutOfRange, 11, 10},
        {L"0", CQuantity::Read::OutOfRange, 0, 1},
        {L"", CQuantity::Read::NotANumber, 0, 1},
        {L"99999999999", CQuantity::Read::NotANumber, 0, 1},
        {L"0003", CQuantity::Read::Ok, 3, 3},
    };
    for (const auto& t : typed) {
        EXPECT_EQ(q.ChangeQuantity(t.text), t.read) << t.text;
        EXPECT_EQ(q.m_nQuantity, t.quantity) << t.text;
        EXPECT_EQ(q.SliderPosition(), t.slider) << t.text;
    }
    // The last row typed left a quantity of 3, and 3 x 150 = 450.
    EXPECT_EQ(q.Payout(), L"$450");
}

TEST(Quantity, MaximumOfOneShowsOnlyOne) {
    CQuantity q(QuantityRequest{L"Dropping Acid", L"\nYou are carrying 1", L"", 1});
    q.Slide(2);
    q.Max();
    EXPECT_EQ(q.m_nQuantity, 1);
    EXPECT_EQ(q.SliderPosition(), 1);
    EXPECT_EQ(q.ChangeQuantity(L"2"), CQuantity::Read::OutOfRange);
    EXPECT_EQ(q.SliderPosition(), 1);
}

TEST(Quantity, RefusalNamesTheRange) {
    const CQuantity q(QuantityRequest{L"Deposit Money", L"", L"", 250});
    EXPECT_EQ(q.RefusalText(CQuantity::Read::OutOfRange),
              L"Please enter an integer between 1 and 250.");
    EXPECT_EQ(q.RefusalText(CQuantity::Read::NotANumber), L"Please enter an integer.");
}

TEST(Quantity, PayoutOfLargeAmountsHeldInRange) {
    CQuantity q(Sale(2000000000, 116000, 0));
    // 2,000,000,000 x 116,000 is far past 32 bits, so both amounts stop at INT_MAX. The average
    // price of 0 makes profit equal payout.
    q.Max();
    EXPECT_EQ(q.Payout(), L"$2147483647");
    EXPECT_EQ(q.Profit(), L"$2147483647");
}
