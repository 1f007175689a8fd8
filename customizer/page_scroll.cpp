/*
 * Turns a scroll request into a signed change of the offset.
 */
#include "customizer/page_scroll.h"

#include <algorithm>

int ScrollChange(ScrollRequest request, int offset, int limit, int position) {
    // With limit 100 the step is 50, so LineDown at offset 80 moves only the 20 left; limit 40
    // gives the minimum, 30.
    int step = std::max(limit / 2, 30);
    switch (request) {
    case ScrollRequest::LineUp:
    case ScrollRequest::PageUp:
        return offset <= 0 ? 0 : -std::min(step, offset);
    case ScrollRequest::LineDown:
    case ScrollRequest::PageDown:
        return offset >= limit ? 0 : std::min(step, limit - offset);
    case ScrollRequest::ThumbPosition:
        return position - offset;
    case ScrollRequest::Top:
        return offset <= 0 ? 0 : -offset;
    case ScrollRequest::Bottom:
        return offset >= limit ? 0 : limit - offset;
    case ScrollRequest::EndScroll:
        break;
    }
    return 0;
}
