/*
 * Tests the dialogs that ask for an amount to buy or sell, and the function that shows one and
 * returns the answer. A request carries the texts, the largest amount and, for a sale, the prices.
 * Edit, slider and Max button all set the same amount, and the selling dialog works out payout and
 * profit from it, so the tests change one control and compare all four displays together.
 */
#include "game/ui/quantity_dialogs.h"

#include "resources/game_quantity_layout.h"
#include "tests/game/ui/dialog_host.h"

#include <gtest/gtest.h>

namespace {

QuantityRequest Buying(int most) {
    return {L"Buying Acid", L"You can afford 5\nYou have enough room for 40",
            L"How many do you buy?", most};
}

// Payout is amount times price, profit is amount times the difference between price and avgPrice.
// One unit at 150 with an average of 200 shows $150 and $-50, the minus sign following the dollar
// sign.
QuantityRequest Selling(int carried, int price, int avgPrice) {
    QuantityRequest request{L"Selling Acid", L"You are carrying 10", L"", carried, true};
    request.nPrice = price;
    request.nAvgPrice = avgPrice;
    return request;
}

// Edit, slider, payout and profit as the dialog shows them.
struct Shown {
    wxString edit;
    int slider;
    wxString payout, profit;
    bool operator==(const Shown&) const = default;
};

Shown ShownBy(CDlgSellDrugs& dialog) {
    return {Find<wxTextCtrl>(dialog, kQuantityEdit)->GetValue(),
            Find<wxSlider>(dialog, kQuantitySlider)->GetValue(), Label(dialog, kPayoutText),
            Label(dialog, kProfitText)};
}

// GoogleTest prints a failed comparison through this; without it the values would appear as raw
// bytes.
std::ostream& operator<<(std::ostream& out, const Shown& s) {
    return out << s.edit << " " << s.slider << " " << s.payout << " " << s.profit;
}

// The fixture is built before the test body and outlives the dialogs declared there.
class QuantityDialogs : public testing::Test {
protected:
    GuiGame game; // the layouts and the boxes
};

} // namespace

TEST_F(QuantityDialogs, OpenWithTheCallersTextsAtOne) {
    CDlgQuantity buying(nullptr, Buying(5));
    // Named in the window too: a screen without caption bars shows no title.
    EXPECT_EQ(buying.GetTitle(), "Buying Acid");
    EXPECT_EQ(Label(buying, kQuantityCaptionText), "Buying Acid");
    EXPECT_EQ(Label(buying, kQuantityInfoText), "You can afford 5\nYou have enough room for 40");
    EXPECT_EQ(Label(buying, kQuantityPromptText), "How many do you buy?");
    EXPECT_EQ(Find<wxTextCtrl>(buying, kQuantityEdit)->GetValue(), "1");
    wxSlider* slider = Find<wxSlider>(buying, kQuantitySlider);
    EXPECT_EQ(slider->GetValue(), 1);
    EXPECT_EQ(slider->GetMin(), 1);
    EXPECT_EQ(slider->GetMax(), 5);

    CDlgSellDrugs selling(nullptr, Selling(10, 150, 200));
    EXPECT_EQ(selling.GetTitle(), "Selling Acid");
    EXPECT_EQ(Label(selling, kQuantityCaptionText), "Selling Acid");
    EXPECT_EQ(Label(selling, kQuantityPromptText), "How many do you sell?");
    EXPECT_EQ(ShownBy(selling), (Shown{"1", 1, "$150", "$-50"}));
}

TEST_F(QuantityDialogs, EditSliderAndMaxStayInStep) {
    CDlgSellDrugs dialog(nullptr, Selling(10, 150, 100));
    wxTextCtrl* edit = Find<wxTextCtrl>(dialog, kQuantityEdit);
    wxSlider* slider = Find<wxSlider>(dialog, kQuantitySlider);
    // Each step starts from the state the last one left. Max gives 10 * 150 = 1500 and 10 * (150 -
    // 100) = 500. In the last step the edit keeps 03 as typed while the slider and the sums use 3,
    // so typing must not rewrite the text.
    const struct {
        const char* what;
        std::function<void()> act;
        Shown shown;
    } steps[] = {
        {"Max", [&] { ClickId(dialog, kMaxButton); }, {"10", 10, "$1500", "$500"}},
        {"slider", [&] { Slide(slider, 4); }, {"4", 4, "$600", "$200"}},
        {"typing", [&] { edit->SetValue("7"); }, {"7", 7, "$1050", "$350"}},
        {"typing a leading zero", [&] { edit->SetValue("03"); }, {"03", 3, "$450", "$150"}},
    };
    for (const auto& step : steps) {
        step.act();
        EXPECT_EQ(ShownBy(dialog), step.shown) << step.what;
    }
    EXPECT_TRUE(game.script.shown().empty());
}

TEST_F(QuantityDialogs, AmountOutsideTheRangeIsRefusedUntilOneInsideIsTyped) {
    CDlgSellDrugs dialog(nullptr, Selling(5, 100, 100));
    wxTextCtrl* edit = Find<wxTextCtrl>(dialog, kQuantityEdit);
    // Typing 9 raises the first range box, and pressing OK with 9 still in the edit raises the
    // second. The final 4 raises none, or the list of messages below would be longer.
    game.script.Answer(wxID_OK);
    game.script.Answer(wxID_OK);
    game.script.Answer(wxID_OK);
    const int result = game.script.Run(dialog, [&] {
        edit->SetValue("9");
        // The refused number still moves the slider as far as it goes and shows its payout.
        EXPECT_EQ(ShownBy(dialog), (Shown{"9", 5, "$900", "$0"}));
        ClickId(dialog, "wxID_OK");
        ASSERT_TRUE(dialog.IsModal());
        edit->SetValue("");
        edit->SetValue("4");
        ClickId(dialog, "wxID_OK");
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(dialog.GetQuantity(), 4);
    EXPECT_EQ(game.script.Told(), (std::vector<wxString>{"Please enter an integer between 1 and 5.",
                                                         "Please enter an integer between 1 and 5.",
                                                         "Please enter an integer."}));
}

TEST_F(QuantityDialogs, MaximumOfOneShowsOnlyOne) {
    // With a largest amount of 1 the range is 1 to 1, so a slide to 2 must come back to 1 and
    // leave the edit alone.
    CDlgQuantity dialog(nullptr, Buying(1));
    Slide(Find<wxSlider>(dialog, kQuantitySlider), 2);
    EXPECT_EQ(Find<wxSlider>(dialog, kQuantitySlider)->GetValue(), 1);
    EXPECT_EQ(Find<wxTextCtrl>(dialog, kQuantityEdit)->GetValue(), "1");
}

TEST_F(QuantityDialogs, AskingGivesTheAmountOnOkAndNothingOnCancel) {
    const struct {
        QuantityRequest request;
        const char* button;
        std::optional<int> amount;
    } cases[] = {
        {Buying(5), "wxID_OK", 5},
        {Buying(5), "wxID_CANCEL", std::nullopt},
        {Selling(3, 10, 10), "wxID_OK", 3},
        {Selling(3, 10, 10), "wxID_CANCEL", std::nullopt},
    };
    for (const auto& c : cases) {
        // Registered for the base class, which also catches the selling dialog; the cast then
        // tells which of the two bSale has chosen. Max is pressed before either button, so Cancel
        // has to discard an amount already set.
        game.script.Next<CDlgQuantity>([&](CDlgQuantity& dialog) {
            EXPECT_EQ(dynamic_cast<CDlgSellDrugs*>(&dialog) != nullptr, c.request.bSale);
            ClickId(dialog, kMaxButton);
            ClickId(dialog, c.button);
        });
        EXPECT_EQ(AskQuantityDialog(nullptr, c.request), c.amount) << c.request.strCaption;
    }
}
