#include "game/ui/game_dialog.h"

#include <wx/xrc/xmlres.h>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// The stretch controls' spans [first, second) along one axis, merged where they meet.
class StretchSpans {
public:
    void Add(int from, int to) { m_spans.emplace_back(from, to); }

    void Merge() {
        std::sort(m_spans.begin(), m_spans.end());
        std::vector<std::pair<int, int>> merged;
        for (const auto& span : m_spans)
            if (!merged.empty() && span.first <= merged.back().second)
                merged.back().second = std::max(merged.back().second, span.second);
            else
                merged.push_back(span);
        m_spans = std::move(merged);
    }

    // Where a point of the layout lies once the spans have grown by change between them.
    int Moved(int at, int change) const {
        int total = 0, before = 0;
        for (const auto& [from, to] : m_spans) {
            total += to - from;
            before += std::clamp(at, from, to) - from;
        }
        if (total == 0)
            return at;
        return at + std::max(change, -total / 2) * before / total;
    }

private:
    std::vector<std::pair<int, int>> m_spans;
};

// A window's controls as its layout places them in the client area it was drawn for.
struct DesignedLayout {
    wxSize client;
    std::vector<std::pair<wxWindow*, wxRect>> controls;
    std::vector<wxWindow*> stretch;
    StretchSpans across, down;

    void Apply(const wxSize& given) const {
        const wxSize change = given - client;
        for (const auto& [control, rect] : controls) {
            const int left = across.Moved(rect.GetLeft(), change.x);
            const int right = across.Moved(rect.GetRight() + 1, change.x);
            const int top = down.Moved(rect.GetTop(), change.y);
            const bool stretches =
                std::find(stretch.begin(), stretch.end(), control) != stretch.end();
            const int height =
                stretches ? down.Moved(rect.GetBottom() + 1, change.y) - top : rect.height;
            control->SetSize(left, top, right - left, height);
        }
    }
};

} // namespace

void LoadGameDialog(wxDialog& dialog, wxWindow* parent, const char* id, wxSize clientSize) {
    wxXmlResource::Get()->LoadDialog(&dialog, parent, id);
    dialog.SetClientSize(dialog.ConvertDialogToPixels(clientSize));
}

void FitToClientArea(wxWindow& window, std::initializer_list<wxWindow*> stretch) {
    auto layout = std::make_shared<DesignedLayout>();
    layout->client = window.GetClientSize();
    for (wxWindow* child : window.GetChildren())
        if (!child->IsTopLevel())
            layout->controls.emplace_back(child, child->GetRect());
    layout->stretch = stretch;
    for (wxWindow* control : stretch) {
        const wxRect rect = control->GetRect();
        layout->across.Add(rect.GetLeft(), rect.GetRight() + 1);
        layout->down.Add(rect.GetTop(), rect.GetBottom() + 1);
    }
    layout->across.Merge();
    layout->down.Merge();
    window.Bind(wxEVT_SIZE, [&window, layout](wxSizeEvent& event) {
        event.Skip();
        layout->Apply(window.GetClientSize());
    });
    layout->Apply(window.GetClientSize());
}

void AddColumns(wxListCtrl& list, std::initializer_list<ListColumn> columns) {
    // The list draws a cell's text 4 pixels in from either side, and cuts it short when it
    // does not fit; 2 more spare the last digit.
    const int margin = list.FromDIP(10);
    auto fit = [&list, margin](const wxString& text) {
        return list.GetTextExtent(text).x + margin;
    };
    int fixed = 0;
    for (const ListColumn& column : columns)
        if (column.widest)
            fixed += std::max(fit(column.title), fit(column.widest));
    int index = 0, leftover = -1;
    wxString leftoverTitle;
    for (const ListColumn& column : columns) {
        const int title = fit(column.title);
        int width = std::max(title, list.GetClientSize().x - fixed);
        if (column.widest)
            width = std::max(title, fit(column.widest));
        else
            leftover = index, leftoverTitle = column.title;
        list.InsertColumn(index++, column.title, column.format, width);
    }
    // The list's width follows the room its window is given, and so does that column, as
    // far as its title and its texts leave room; beyond that the list scrolls across.
    if (leftover >= 0)
        list.Bind(wxEVT_SIZE, [&list, fit, fixed, leftover, leftoverTitle](wxSizeEvent& event) {
            event.Skip();
            int width = std::max(fit(leftoverTitle), list.GetClientSize().x - fixed);
            for (long row = 0; row < list.GetItemCount(); ++row)
                width = std::max(width, fit(list.GetItemText(row, leftover)));
            list.SetColumnWidth(leftover, width);
        });
}

long SelectedRow(const wxListCtrl& list) {
    return list.GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

long AppendRow(wxListCtrl& list, int tableRow, std::initializer_list<wxString> cells) {
    const long row = list.InsertItem(list.GetItemCount(), *cells.begin());
    int column = 0;
    for (const wxString& cell : cells) {
        if (column > 0)
            list.SetItem(row, column, cell);
        ++column;
    }
    list.SetItemData(row, tableRow);
    return row;
}

int TableRow(const wxListCtrl& list, long row) {
    return static_cast<int>(list.GetItemData(row));
}

void ShowCountOrRemove(wxListCtrl& list, long row, int column, int count) {
    if (count > 0)
        list.SetItem(row, column, wxString::Format("%d", count));
    else
        list.DeleteItem(row);
}
