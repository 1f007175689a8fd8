/*
 * Drives the Themes page inside the real config sheet: listing, previews, and applying, adding and
 * removing themes. The fixture sets up two themes and an installed image, so a test can tell from
 * the image's content which theme, if any, reached the device. Answers to message boxes and
 * actions in the file browser are queued in script before the press that opens them, since the
 * press returns only when they are closed. Results are often kept in local variables while the
 * sheet is open and checked after Run, together with the boxes that were shown.
 */
#include "customizer/config_sheet.h"
#include "customizer/file_browser_dialog.h"
#include "customizer/theme_preview.h"
#include "engine/engine_files.h"
#include "engine/theme_list.h"
#include "resources/file_browser_layout.h"
#include "resources/themes_page_layout.h"
#include "tests/customizer/customizer_run.h"
#include "tests/customizer/expected_boxes.h"
#include "tests/customizer/gui_driver.h"
#include "tests/support/storage_limit.h"
#include "tests/support/zip_builder.h"

#include <gtest/gtest.h>
#include <optional>
#include <wx/button.h>
#include <wx/mstream.h>
#include <wx/scrolbar.h>
#include <wx/statbmp.h>
#include <wx/treectrl.h>
#include <wx/xrc/xmlres.h>

namespace {

constexpr std::size_t kThemesPage = 3;
constexpr std::size_t kAboutPage = 5;
constexpr const wchar_t* kImagePath = L"\\Windows\\hh_bg.png";
constexpr const wchar_t* kRedPath = L"\\Storage Card\\Red.zip";
const wxString kCaption = "Vorlin2DConfig";

// Needs the JPEG handler to be registered already. The string gets its full size first because
// CopyTo fills an existing buffer and does not grow it. At 30 by 40 the picture has the 3 to 4
// shape of the previews.
std::string Jpeg(unsigned char red, unsigned char green, unsigned char blue) {
    wxImage picture(30, 40);
    picture.SetRGB(wxRect(0, 0, 30, 40), red, green, blue);
    wxMemoryOutputStream out;
    picture.SaveFile(out, wxBITMAP_TYPE_JPEG);
    std::string bytes(out.GetSize(), '\0');
    out.CopyTo(bytes.data(), bytes.size());
    return bytes;
}

enum class Picture { None, Null, Red };

std::ostream& operator<<(std::ostream& out, Picture picture) {
    return out << (picture == Picture::None   ? "no picture"
                   : picture == Picture::Null ? "null"
                                              : "red");
}

// Themes Red (on the storage card, with its own preview) and Blue (in the Themes folder,
// without one), in that order, over an installed look of one image.
class ThemesPage : public CustomizerRun {
protected:
    ThemesPage() : m_themes(GetThemesFolder()) {
        device.WriteFile(kImagePath, "installed bg");
        device.WriteFile(GetPathToNullThemePreview(), Jpeg(128, 128, 128));
        Zip((kRedPath), {{"hh_bg.png", "red bg"}, {"preview.jpg", Jpeg(220, 0, 0), false}});
        // Red has to be registered because it lies outside the Themes folder. Blue is not, as the
        // page lists archives of that folder by itself.
        AddThemeToList(kRedPath);
        // The image lies in a folder of the archive, so applying Blue also shows that images are
        // found below the top level.
        Zip((BluePath()), {{"Skin/hh_bg.png", "blue bg"}});
    }

    void Zip(const std::wstring& path, const std::vector<ZipEntry>& entries) const {
        // The folders have to exist before the archive is written straight to its host path.
        std::filesystem::create_directories(device.Host(path).parent_path());
        WriteZip(device.Host(path), entries);
    }
    void Delete(const std::wstring& path) const { std::filesystem::remove(device.Host(path)); }

    std::wstring BluePath() const { return m_themes + L"\\Blue.v2dct"; }

    wxListCtrl* ThemeList(CConfigSheet& sheet) {
        return PageControl<wxListCtrl>(sheet, kThemeList);
    }

    std::vector<wxString> Names(CConfigSheet& sheet) { return RowTexts(*ThemeList(sheet)); }

    long SelectedRow(CConfigSheet& sheet) {
        return ThemeList(sheet)->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
    }

    // Taps the theme's row; the list tells the page as a tap would.
    void Select(CConfigSheet& sheet, const wxString& name) {
        wxListCtrl* list = ThemeList(sheet);
        long row = list->FindItem(-1, name);
        // A failed assertion ends this helper but not the test, which would go on without the
        // selection.
        ASSERT_NE(row, wxNOT_FOUND) << name;
        list->SetItemState(row, wxLIST_STATE_SELECTED, wxLIST_STATE_SELECTED);
    }

    void Press(CConfigSheet& sheet, const char* button) {
        Click(PageControl<wxWindow>(sheet, button));
    }

    // Besides naming the picture, it checks on the way that the bitmap has the size derived from
    // the Remove button's width; a button 75 wide calls for 75 by 100.
    Picture Preview(CConfigSheet& sheet) {
        wxBitmap shown = PageControl<wxStaticBitmap>(sheet, kPreviewPicture)->GetBitmap();
        if (!shown.IsOk())
            return Picture::None;
        wxSize expected =
            PreviewSizeFor(PageControl<wxButton>(sheet, kRemoveThemeButton)->GetSize().x);
        EXPECT_EQ(shown.GetSize(), expected);
        wxImage picture = shown.ConvertToImage();
        // The middle pixel decides. Red's preview has about 220 there and the null preview about
        // 128, so 180 separates them with room for JPEG loss. Whatever is not strongly red counts
        // as Null.
        return picture.GetRed(expected.x / 2, expected.y / 2) > 180 ? Picture::Red : Picture::Null;
    }

    std::wstring m_themes;
};

TEST_F(ThemesPage, FirstShowingListsTheThemesUnselectedUnderTheNullPreview) {
    // The archive is registered and then deleted, which leaves an entry without a file; the page
    // must not list it.
    Zip(L"\\Storage Card\\Gone.zip", {{"hh_bg.png", "x"}});
    AddThemeToList(L"\\Storage Card\\Gone.zip");
    Delete(L"\\Storage Card\\Gone.zip");
    Run([&](CConfigSheet& sheet) {
        ShowPage(sheet, kThemesPage);
        EXPECT_EQ(Names(sheet), (std::vector<wxString>{"Red", "Blue"}));
        EXPECT_EQ(SelectedRow(sheet), -1);
        EXPECT_EQ(Preview(sheet), Picture::Null);
        PressCancel(sheet);
    });
}

TEST_F(ThemesPage, WithoutTheNullPreviewThereIsNoPicture) {
    Delete(GetPathToNullThemePreview());
    Run([&](CConfigSheet& sheet) {
        ShowPage(sheet, kThemesPage);
        EXPECT_EQ(Preview(sheet), Picture::None);
        // Blue has no preview of its own, so it falls back on the null preview, which is gone.
        Select(sheet, "Blue");
        EXPECT_EQ(Preview(sheet), Picture::None);
        PressCancel(sheet);
    });
}

TEST_F(ThemesPage, SelectingAThemeShowsItsPreviewOrTheNullOne) {
    Run([&](CConfigSheet& sheet) {
        ShowPage(sheet, kThemesPage);
        // Red comes first, so that selecting Blue has to replace a picture already shown and not
        // just leave the null preview in place.
        Select(sheet, "Red");
        EXPECT_EQ(Preview(sheet), Picture::Red);
        Select(sheet, "Blue");
        EXPECT_EQ(Preview(sheet), Picture::Null);
        PressCancel(sheet);
    });
}

TEST_F(ThemesPage, TheListScrollsSidewaysToItsLongestName) {
    const wxString longName = "Harbour at dusk with the lights of every boat on the water";
    const std::wstring path = L"\\Storage Card\\" + longName.ToStdWstring() + L".zip";
    Zip(path, {{"hh_bg.png", "harbour bg"}});
    AddThemeToList(path);
    Run([&](CConfigSheet& sheet) {
        ShowPage(sheet, kThemesPage);
        wxListCtrl* list = ThemeList(sheet);
        // Registered themes come first in the order they were added, then those found in the
        // Themes folder.
        ASSERT_EQ(Names(sheet), (std::vector<wxString>{"Red", longName, "Blue"}));
        int nameWidth = list->GetTextExtent(longName).x;
        // If the name fitted the visible width, the checks below would say nothing about
        // scrolling.
        EXPECT_GT(nameWidth, list->GetClientSize().x);
        EXPECT_GE(list->GetColumnWidth(0), nameWidth);
        // The column may exceed the name by less than 20 pixels, so the list does not scroll far
        // into empty space.
        EXPECT_LT(list->GetColumnWidth(0), nameWidth + 20);
        PressCancel(sheet);
    });
}

TEST_F(ThemesPage, ThePreviewScrollsFullyIntoViewOnAShortPage) {
    Run([&](CConfigSheet& sheet) {
        ShowPage(sheet, kThemesPage);
        Select(sheet, "Red");
        CConfigPage* page = ShownPage(sheet);
        // A height of 120 is too little for the page's controls, which makes its scroll bar
        // appear.
        page->SetSize(page->GetSize().x, 120);
        wxScrollBar* bar = nullptr;
        // The bar is looked up by its type among the page's direct children.
        for (wxWindow* child : page->GetChildren())
            if (auto* found = dynamic_cast<wxScrollBar*>(child))
                bar = found;
        ASSERT_TRUE(bar && bar->IsShown());
        // Moving the bar from code would raise no scroll event, so the event that a user's scroll
        // to the end causes is sent by hand.
        wxScrollEvent bottom(wxEVT_SCROLL_BOTTOM, bar->GetId(), 0, wxVERTICAL);
        bottom.SetEventObject(bar);
        bar->GetEventHandler()->ProcessEvent(bottom);
        wxRect preview = PageControl<wxStaticBitmap>(sheet, kPreviewPicture)->GetRect();
        // GetBottom gives the last row inside the rectangle, hence the 1: a preview at y 20 with
        // height 100 has its bottom at 119 and ends flush with a client height of 120.
        EXPECT_EQ(preview.GetBottom() + 1, page->GetClientSize().y);
        EXPECT_EQ(Preview(sheet), Picture::Red);
        PressCancel(sheet);
    });
}

TEST_F(ThemesPage, ApplyThemeWithNothingSelectedKeepsTheSheetOpen) {
    bool open = false;
    Run([&](CConfigSheet& sheet) {
        ShowPage(sheet, kThemesPage);
        // Both ways to apply are tried, and neither may close the sheet, change the image or show
        // a box.
        Press(sheet, kApplyThemeButton);
        PressApply(sheet);
        open = sheet.IsModal();
        PressCancel(sheet);
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(device.ReadFile(kImagePath), "installed bg");
    EXPECT_EQ(script.shown().size(), 0u);
}

// The theme's button and the page's own "Apply" command do the same.
class ApplyTheme : public ThemesPage, public testing::WithParamInterface<bool> {
protected:
    void PressApplyTheme(CConfigSheet& sheet) {
        if (GetParam())
            Press(sheet, kApplyThemeButton);
        else
            PressApply(sheet);
    }
};

TEST_P(ApplyTheme, PutsTheThemeOnTheDeviceCommitsAndEndsTheSheetWithOK) {
    int result = 0;
    // The callback presses neither OK nor Cancel at its end, because applying a theme closes the
    // sheet by itself.
    Run([&](CConfigSheet& sheet) {
        ShowPage(sheet, kThemesPage);
        Select(sheet, "Blue");
        PressApplyTheme(sheet);
        // The return code is already set here, since ending the sheet happens within the press.
        result = sheet.GetReturnCode();
    });
    EXPECT_EQ(result, wxID_OK);
    EXPECT_EQ(device.ReadFile(kImagePath), "blue bg");
    EXPECT_FALSE(HasWorkingCopy());
    atStart.ExpectTodaySetBack();
    EXPECT_EQ(script.shown().size(), 0u);
}

TEST_P(ApplyTheme, EndsTheSheetWithOKEvenWhenTheEngineRefusesTheArchive) {
    // The archive holds neither a settings file nor an image whose name starts with hh_, so the
    // engine has nothing to apply.
    Zip(L"\\Storage Card\\Plain.zip", {{"readme.txt", "no images"}});
    AddThemeToList(L"\\Storage Card\\Plain.zip");
    script.Answer(wxID_OK);
    int result = 0;
    Run([&](CConfigSheet& sheet) {
        ShowPage(sheet, kThemesPage);
        Select(sheet, "Plain");
        PressApplyTheme(sheet);
        result = sheet.GetReturnCode();
    });
    // The sheet still ends with OK: its result does not tell whether the theme was applied. The
    // unchanged image does.
    EXPECT_EQ(result, wxID_OK);
    ExpectBoxes(script, {{"Unable to find HTCHomeSettings.xml or a hh_* file in the selected "
                          "theme.\nUnable to apply",
                          kCaption, wxOK}});
    EXPECT_EQ(device.ReadFile(kImagePath), "installed bg");
}

INSTANTIATE_TEST_SUITE_P(ButtonOrCommand, ApplyTheme, testing::Bool(),
                         [](const auto& info) { return info.param ? "Button" : "Command"; });

TEST_F(ThemesPage, TheSheetsOKAppliesTheSelectedThemeOnlyFromTheThemesPage) {
    // Red stays selected in both rounds; just the page shown at OK differs. The image is reset at
    // the start of a round so that an earlier one cannot decide the outcome.
    for (std::size_t shownAtOK : {kAboutPage, kThemesPage}) {
        device.WriteFile(kImagePath, "installed bg");
        Run([&](CConfigSheet& sheet) {
            ShowPage(sheet, kThemesPage);
            Select(sheet, "Red");
            ShowPage(sheet, shownAtOK);
            PressOK(sheet);
        });
        EXPECT_EQ(device.ReadFile(kImagePath),
                  shownAtOK == kThemesPage ? "red bg" : "installed bg");
        EXPECT_EQ(TodayState(), kTodayOn);
    }
}

// One pick in the file browser and its outcome. Cases that leave out fullCard get false, as the
// missing last member is value-initialised.
struct AddCase {
    const char* title;
    std::vector<wxString> steps; // tree items from "My Device" down; empty: Cancel
    std::vector<wxString> names;
    bool importMessage;
    bool fullCard;
};

// GoogleTest finds this by its name and prints the title in its messages in place of the raw bytes
// of the struct.
void PrintTo(const AddCase& add, std::ostream* out) {
    *out << add.title;
}

class AddTheme : public ThemesPage, public testing::WithParamInterface<AddCase> {};

TEST_P(AddTheme, RegistersAThemeArchivePickedInTheFileBrowser) {
    const AddCase& add = GetParam();
    // Green has a settings file and no images, which is enough for a theme; Plain has neither.
    Zip(L"\\Storage Card\\Green.v2dct", {{"HTCHomeSettings.xml", "<HTCHome/>"}});
    Zip(L"\\Storage Card\\Plain.zip", {{"readme.txt", "no images"}});
    // Queued for every case, including those that show no box; ExpectBoxes further down checks
    // which ones really appeared.
    script.Answer(wxID_OK);
    bool open = false;
    std::vector<wxString> names;
    Run([&](CConfigSheet& sheet) {
        ShowPage(sheet, kThemesPage);
        // The browser is modal, so what to do in it has to be handed over before the Add button is
        // pressed.
        script.Next<CFileBrowserDlg>([&](CFileBrowserDlg& dialog) {
            CFileBrowserDlg* browser = &dialog;
            wxTreeCtrl* tree = XRCCTRL(*browser, kFolderTree, wxTreeCtrl);
            wxTreeItemId item = tree->GetRootItem();
            for (const wxString& step : add.steps) {
                // A folder is expanded before its children are searched, so that they are in the
                // tree by then. For Green the path is root, Storage Card, Green.v2dct.
                tree->Expand(item);
                wxTreeItemIdValue cookie;
                item = tree->GetFirstChild(item, cookie);
                while (item.IsOk() && tree->GetItemText(item) != step)
                    item = tree->GetNextSibling(item);
                ASSERT_TRUE(item.IsOk()) << step;
            }
            // Without steps the item is still the root; it is selected and the browser is then
            // cancelled.
            tree->SelectItem(item);
            Click(XRCCTRL(*browser, add.steps.empty() ? kBrowserCancelCommand : kBrowserOKCommand,
                          wxWindow));
        });
        {
            // The limit on file size holds for the press alone. It ends with this block, before
            // the names are read and the sheet is closed.
            std::optional<ScopedFileSizeLimit> full;
            if (add.fullCard)
                full.emplace(kFullCard);
            Press(sheet, kAddThemeButton);
        }
        open = sheet.IsModal();
        names = Names(sheet);
        PressCancel(sheet);
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(names, add.names);
    // On a full card the theme itself is fine but the list cannot be saved, so that message is
    // expected and the name must not appear.
    if (add.fullCard)
        ExpectBoxes(script, {kSettingsNotSaved});
    else if (add.importMessage)
        ExpectBoxes(script, {{"Unable to find HTCHomeSettings.xml or a hh_* file in the selected "
                              "archive.\nAborting import.",
                              kCaption, wxOK}});
    else
        ExpectBoxes(script, {});
    // Adding registers the archive where it lies; it is neither moved nor copied into the Themes
    // folder.
    EXPECT_TRUE(device.Exists(L"\\Storage Card\\Green.v2dct"));
    EXPECT_FALSE(device.Exists(m_themes + L"\\Green.v2dct"));
}

// Picking a folder gives the same message as an archive without theme files. Picking Red, which is
// already listed, adds no second row and shows no message.
INSTANTIATE_TEST_SUITE_P(
    Picks, AddTheme,
    testing::Values(
        AddCase{
            "a theme archive", {"Storage Card", "Green.v2dct"}, {"Red", "Blue", "Green"}, false},
        AddCase{
            "an archive without theme files", {"Storage Card", "Plain.zip"}, {"Red", "Blue"}, true},
        AddCase{"a folder", {"Storage Card"}, {"Red", "Blue"}, true},
        AddCase{"an archive already listed", {"Storage Card", "Red.zip"}, {"Red", "Blue"}, false},
        AddCase{"nothing (Cancel)", {}, {"Red", "Blue"}, false},
        AddCase{"a theme archive on a full card",
                {"Storage Card", "Green.v2dct"},
                {"Red", "Blue"},
                false,
                true}));

// Asked first for an archive outside the Themes folder; No ends the matter there.
const ExpectedBox kRemoveFromList = {
    "Are you sure that you would like to remove this theme from your list?", kCaption, wxYES_NO};
// Follows a Yes to the question above, once the theme is off the list, and decides about the file
// alone.
const ExpectedBox kDeleteFile = {"Would you like to delete the theme file?", kCaption, wxYES_NO};
// The one question for an archive directly in the Themes folder: it would be listed again as long
// as the file exists, so removing means deleting.
const ExpectedBox kDeleteFromThemes = {
    "To remove a file from the themes directory you must delete it.\nAre you sure you want to "
    "delete this theme file?",
    kCaption, wxYES_NO};

// The answers are used up in the order the boxes appear, so a case that ends in the message about
// unsaved settings needs a wxID_OK for it after the Yes.
struct RemoveCase {
    const char* title;
    const char* theme;
    std::vector<int> answers;
    bool readOnly;
    std::vector<ExpectedBox> questions;
    std::vector<wxString> names;
    bool fileKept;
    bool fullCard;
};

void PrintTo(const RemoveCase& remove, std::ostream* out) {
    *out << remove.title;
}

class RemoveTheme : public ThemesPage, public testing::WithParamInterface<RemoveCase> {};

TEST_P(RemoveTheme, AsksAndRemovesTheThemeAndItsFileAsAnswered) {
    const RemoveCase& remove = GetParam();
    // A title other than Red means Blue here, so a case with a third theme would need its own
    // path.
    std::wstring path = wxString(remove.theme) == "Red" ? kRedPath : BluePath();
    device.SetReadOnly(path, remove.readOnly);
    for (int answer : remove.answers)
        script.Answer(answer);
    std::vector<wxString> names;
    bool open = false;
    Run([&](CConfigSheet& sheet) {
        ShowPage(sheet, kThemesPage);
        Select(sheet, remove.theme);
        {
            // As when adding, the card is full just during the press, so setting up the themes and
            // closing the sheet are not affected.
            std::optional<ScopedFileSizeLimit> full;
            if (remove.fullCard)
                full.emplace(kFullCard);
            Press(sheet, kRemoveThemeButton);
        }
        open = sheet.IsModal();
        names = Names(sheet);
        // The selection is gone whatever the answer was, even after No, when the theme is still
        // listed.
        EXPECT_EQ(SelectedRow(sheet), -1);
        PressCancel(sheet);
    });
    EXPECT_TRUE(open);
    ExpectBoxes(script, remove.questions);
    EXPECT_EQ(names, remove.names);
    EXPECT_EQ(device.Exists(path), remove.fileKept);
}

// Yes then No drops Red from the list but keeps its file. A read-only Blue survives its Yes, in
// the list and on the device, without a further box. On a full card the failed save stops the
// removal: Red's second question is not asked, and in both places the file and the row remain.
INSTANTIATE_TEST_SUITE_P(
    Answers, RemoveTheme,
    testing::Values(
        RemoveCase{
            "outside, No", "Red", {wxID_NO}, false, {kRemoveFromList}, {"Red", "Blue"}, true},
        RemoveCase{"outside, Yes then No",
                   "Red",
                   {wxID_YES, wxID_NO},
                   false,
                   {kRemoveFromList, kDeleteFile},
                   {"Blue"},
                   true},
        RemoveCase{"outside, Yes then Yes",
                   "Red",
                   {wxID_YES, wxID_YES},
                   false,
                   {kRemoveFromList, kDeleteFile},
                   {"Blue"},
                   false},
        RemoveCase{
            "in Themes, No", "Blue", {wxID_NO}, false, {kDeleteFromThemes}, {"Red", "Blue"}, true},
        RemoveCase{
            "in Themes, Yes", "Blue", {wxID_YES}, false, {kDeleteFromThemes}, {"Red"}, false},
        RemoveCase{"in Themes, Yes, read-only",
                   "Blue",
                   {wxID_YES},
                   true,
                   {kDeleteFromThemes},
                   {"Red", "Blue"},
                   true},
        RemoveCase{"outside, Yes on a full card",
                   "Red",
                   {wxID_YES, wxID_OK},
                   false,
                   {kRemoveFromList, kSettingsNotSaved},
                   {"Red", "Blue"},
                   true,
                   true},
        RemoveCase{"in Themes, Yes on a full card",
                   "Blue",
                   {wxID_YES, wxID_OK},
                   false,
                   {kDeleteFromThemes, kSettingsNotSaved},
                   {"Red", "Blue"},
                   true,
                   true}));

TEST_F(ThemesPage, AnArchiveBelowAFolderOfTheThemesFolderCountsAsOutsideIt) {
    // Old lies between the Themes folder and the archive, so the theme has to be registered to be
    // listed and is removed with the two questions for outside themes.
    std::wstring tealPath = m_themes + L"\\Old\\Teal.zip";
    Zip(tealPath, {{"hh_bg.png", "teal bg"}});
    AddThemeToList(tealPath);
    script.Answer(wxID_YES);
    script.Answer(wxID_NO);
    std::vector<wxString> names;
    Run([&](CConfigSheet& sheet) {
        ShowPage(sheet, kThemesPage);
        Select(sheet, "Teal");
        Press(sheet, kRemoveThemeButton);
        names = Names(sheet);
        PressCancel(sheet);
    });
    ExpectBoxes(script, {kRemoveFromList, kDeleteFile});
    EXPECT_EQ(names, (std::vector<wxString>{"Red", "Blue"}));
    EXPECT_TRUE(device.Exists(tealPath));
}

TEST_F(ThemesPage, RemovingAThemeWhoseArchiveVanishedAsksNothingAndDropsIt) {
    std::vector<wxString> names;
    Run([&](CConfigSheet& sheet) {
        ShowPage(sheet, kThemesPage);
        // With no theme selected the button asks nothing and removes nothing, as the later result
        // shows: Blue is still there.
        Press(sheet, kRemoveThemeButton);
        Select(sheet, "Red");
        // The archive goes after its row was selected, so the page still shows Red when the button
        // is pressed and finds the file missing only then.
        Delete(kRedPath);
        Press(sheet, kRemoveThemeButton);
        names = Names(sheet);
        PressCancel(sheet);
    });
    // No answers were queued, and none may be needed: with the file gone there is nothing left to
    // ask about.
    EXPECT_EQ(script.shown().size(), 0u);
    EXPECT_EQ(names, std::vector<wxString>{"Blue"});
}

} // namespace
