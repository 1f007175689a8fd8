#pragma once
// How far a scroll request moves a page's contents, in pixels of its scroll offset.

enum class ScrollRequest {
    LineUp,
    LineDown,
    PageUp,
    PageDown,
    ThumbPosition, // the thumb dragged or released at a position
    Top,
    Bottom,
    EndScroll,
};

// The change of the offset, which stays within 0..limit. Line and page requests move by the
// same step: half the limit, at least 30 pixels.
int ScrollChange(ScrollRequest request, int offset, int limit, int position);
