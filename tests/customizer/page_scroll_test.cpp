#include "customizer/page_scroll.h"

#include <gtest/gtest.h>

namespace {

struct Case {
    ScrollRequest request;
    int offset, limit, position;
    int change;
};

TEST(ScrollChange, StaysWithinTheLimitInSteps) {
    using R = ScrollRequest;
    const Case cases[] = {
        // Half the limit per step: two steps reach the end of 100 pixels, a third does nothing.
        {R::LineDown, 0, 100, 0, 50},
        {R::LineDown, 50, 100, 0, 50},
        {R::LineDown, 100, 100, 0, 0},
        {R::PageDown, 0, 100, 0, 50},
        // At least 30 pixels, the last step only what is left.
        {R::LineDown, 0, 40, 0, 30},
        {R::LineDown, 30, 40, 0, 10},
        {R::LineUp, 40, 40, 0, -30},
        {R::PageUp, 10, 40, 0, -10},
        {R::LineUp, 0, 40, 0, 0},
        {R::ThumbPosition, 10, 100, 70, 60},
        {R::ThumbPosition, 70, 100, 0, -70},
        {R::Top, 0, 100, 0, 0},
        {R::Top, 70, 100, 0, -70},
        {R::Bottom, 30, 100, 0, 70},
        {R::Bottom, 100, 100, 0, 0},
        {R::EndScroll, 30, 100, 90, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ScrollChange(c.request, c.offset, c.limit, c.position), c.change)
            << static_cast<int>(c.request) << " at " << c.offset << " of " << c.limit;
}

} // namespace
