#include "tests/support/screen_fit.h"

#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/display.h>
#include <wx/scrolbar.h>
#include <wx/scrolwin.h>
#include <wx/utils.h>
#include <wx/window.h>

#include <map>
#include <string>

namespace {

const wxSize kPhoneScreen(240, 320);

std::string Describe(const wxWindow& window) {
    const wxString label = window.GetLabel().empty() ? window.GetName() : window.GetLabel();
    return wxString(window.GetClassInfo()->GetClassName()).utf8_string() + " \"" +
           label.utf8_string() + "\" id " + std::to_string(window.GetId());
}

std::string Describe(const wxRect& rect) {
    return wxString::Format("%d,%d %dx%d", rect.x, rect.y, rect.width, rect.height).utf8_string();
}

// The part of parent's client area its children can be brought into view in, in the
// coordinates they are placed in now.
wxRect ReachableArea(wxWindow& parent) {
    wxRect area(parent.GetClientSize());
    if (auto* scrolled = dynamic_cast<wxScrollHelperBase*>(&parent)) {
        int unitX = 0, unitY = 0;
        scrolled->GetScrollPixelsPerUnit(&unitX, &unitY);
        const wxPoint origin = scrolled->CalcScrolledPosition(wxPoint(0, 0));
        const wxSize virtualSize = parent.GetVirtualSize();
        if (unitX > 0)
            area.SetLeft(origin.x), area.width = virtualSize.x;
        if (unitY > 0)
            area.SetTop(origin.y), area.height = virtualSize.y;
    }
    // A page that moves its controls under a scroll bar of its own.
    for (wxWindow* child : parent.GetChildren()) {
        auto* bar = dynamic_cast<wxScrollBar*>(child);
        if (!bar || !bar->IsShown())
            continue;
        const int before = bar->GetThumbPosition();
        const int after = bar->GetRange() - bar->GetThumbSize() - before;
        if (bar->IsVertical())
            area.y -= before, area.height += before + after;
        else
            area.x -= before, area.width += before + after;
    }
    return area;
}

void ExpectChildrenReachable(wxWindow& parent) {
    const wxRect area = ReachableArea(parent);
    for (wxWindow* child : parent.GetChildren()) {
        if (!child->IsShown() || child->IsTopLevel())
            continue;
        EXPECT_TRUE(area.Contains(child->GetRect()))
            << Describe(*child) << " at " << Describe(child->GetRect()) << " lies outside "
            << Describe(parent) << "'s reach " << Describe(area);
        ExpectChildrenReachable(*child);
    }
}

void CollectButtons(wxWindow& window, std::vector<wxButton*>& buttons) {
    for (wxWindow* child : window.GetChildren()) {
        if (!child->IsShown() || child->IsTopLevel())
            continue;
        if (auto* button = dynamic_cast<wxButton*>(child))
            buttons.push_back(button);
        CollectButtons(*child, buttons);
    }
}

// A window manager places and sizes a window a moment after it shows, so the checks wait
// until the window has kept its place and size for 100 ms, or two seconds have passed.
void WaitUntilPlaced(wxWindow& window) {
    wxRect last = window.GetScreenRect();
    for (int turn = 0, still = 0; turn < 100 && still < 5; ++turn) {
        wxMilliSleep(20);
        wxTheApp->Yield(true);
        const wxRect now = window.GetScreenRect();
        still = now == last ? still + 1 : 0;
        last = now;
    }
}

} // namespace

void ExpectFitsScreen(wxWindow& window) {
    WaitUntilPlaced(window);
    EXPECT_TRUE(wxRect(kPhoneScreen).Contains(wxRect(window.GetSize())))
        << Describe(window) << " is " << window.GetSize().x << "x" << window.GetSize().y
        << ", larger than the phone's screen";
    const wxSize least = window.GetMinSize();
    EXPECT_TRUE(least.x <= window.GetSize().x && least.y <= window.GetSize().y)
        << Describe(window) << " asks for at least " << least.x << "x" << least.y << " and has "
        << window.GetSize().x << "x" << window.GetSize().y;
    const wxRect screen = wxDisplay(&window).GetGeometry();
    EXPECT_TRUE(screen.Contains(window.GetScreenRect()))
        << Describe(window) << " at " << Describe(window.GetScreenRect()) << " leaves the screen "
        << Describe(screen);
    ExpectChildrenReachable(window);

    std::vector<wxButton*> buttons;
    CollectButtons(window, buttons);
    std::map<wxString, int> seen;
    for (wxButton* button : buttons)
        if (const wxString text = button->GetLabelText(); !text.empty())
            EXPECT_EQ(++seen[text], 1) << "two buttons read " << text.utf8_str().data();
}

void ExpectOneRow(const std::vector<wxWindow*>& buttons) {
    for (wxWindow* button : buttons)
        for (wxWindow* other : buttons) {
            const wxRect rect = button->GetScreenRect();
            const int middle = other->GetScreenRect().GetTop() + other->GetSize().y / 2;
            EXPECT_TRUE(rect.GetTop() <= middle && middle <= rect.GetBottom())
                << Describe(*button) << " at " << Describe(rect) << " is not in the row of "
                << Describe(*other) << " at " << Describe(other->GetScreenRect());
        }
}
