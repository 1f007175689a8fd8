/*
 * Compares the boxes a script recorded with those a test expects, one by one and in order.
 */
#include "tests/customizer/expected_boxes.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

const ExpectedBox kSettingsNotSaved = {
    "Unable to save the settings.\nThe settings file was left as it was.", "Vorlin2DConfig", wxOK};

void ExpectBoxes(const DialogScript& script, const std::vector<ExpectedBox>& expected) {
    const std::vector<ShownBox>& shown = script.shown();
    // Stops here on a different count, as the loop uses one index for both lists.
    ASSERT_EQ(shown.size(), expected.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_EQ(shown[i].text, expected[i].text) << "box " << i;
        EXPECT_EQ(shown[i].caption, expected[i].caption) << "box " << i;
        // Buttons and icons are compared apart from the other style bits, so wxICON_NONE, which is
        // in neither mask, does not count as an icon.
        EXPECT_EQ(shown[i].style & (wxOK | wxYES_NO | wxCANCEL), expected[i].buttons)
            << "box " << i;
        EXPECT_EQ(shown[i].style &
                      (wxICON_EXCLAMATION | wxICON_HAND | wxICON_QUESTION | wxICON_INFORMATION),
                  0)
            << "box " << i;
    }
}
