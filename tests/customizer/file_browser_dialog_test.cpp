/*
 * Checks the dialog that lets the user pick a file or folder from a tree of the device. Tests of
 * the tree's contents only construct the dialog, because the root is filled by then. Tests of how
 * it ends run it modally through the script and work the tree in a callback. Since folders are
 * filled when expanded, a test has to expand a folder before it can look up an item in it.
 */
#include "customizer/file_browser_dialog.h"
#include "resources/file_browser_layout.h"
#include "tests/customizer/gui_driver.h"
#include "tests/support/dialog_script.h"
#include "tests/support/temp_device.h"

#include <gtest/gtest.h>
#include <wx/treectrl.h>
#include <wx/xrc/xmlres.h>

namespace {

class FileBrowser : public testing::Test {
protected:
    // The filter used below, v2dct|zip, lets through theme.v2dct, b.zip and top.zip. The text file
    // and the picture must stay out of the tree, which leaves Windows with nothing to show
    // although it is not empty.
    FileBrowser() {
        LoadCustomizerLayouts();
        device.WriteFile(L"\\My Documents\\theme.v2dct", "x");
        device.WriteFile(L"\\My Documents\\notes.txt", "x");
        device.WriteFile(L"\\My Documents\\Zeta\\b.zip", "x");
        device.MakeFolder(L"\\My Documents\\Empty");
        device.WriteFile(L"\\Windows\\hh_a.png", "x");
        device.WriteFile(L"\\top.zip", "x");
    }

    wxTreeCtrl* Tree(CFileBrowserDlg& dialog) { return XRCCTRL(dialog, kFolderTree, wxTreeCtrl); }

    // Looks only at direct children already in the tree. A missing name fails the test and gives
    // an invalid item.
    wxTreeItemId Child(wxTreeCtrl* tree, const wxTreeItemId& parent, const wxString& text) {
        wxTreeItemIdValue cookie;
        for (auto item = tree->GetFirstChild(parent, cookie); item.IsOk();
             item = tree->GetNextChild(parent, cookie))
            if (tree->GetItemText(item) == text)
                return item;
        ADD_FAILURE() << "no item " << text;
        return {};
    }

    std::vector<wxString> Children(wxTreeCtrl* tree, const wxTreeItemId& parent) {
        std::vector<wxString> texts;
        wxTreeItemIdValue cookie;
        for (auto item = tree->GetFirstChild(parent, cookie); item.IsOk();
             item = tree->GetNextChild(parent, cookie))
            texts.push_back(tree->GetItemText(item));
        return texts;
    }

    TempDevice device;
    DialogScript script; // the browser shows no box: any box fails the test
};

TEST_F(FileBrowser, StartsAtMyDeviceWithTheRootFilledWhateverTheStartFolder) {
    CFileBrowserDlg dialog(nullptr, "\\My Documents", "v2dct|zip");
    wxTreeCtrl* tree = Tree(dialog);
    wxTreeItemId root = tree->GetRootItem();
    EXPECT_EQ(tree->GetItemText(root), "My Device");
    EXPECT_TRUE(tree->IsExpanded(root));
    // Folders come before files, and the start folder passed above is neither selected nor opened.
    EXPECT_EQ(Children(tree, root), (std::vector<wxString>{"My Documents", "Windows", "top.zip"}));
}

TEST_F(FileBrowser, FillsAFolderOnItsFirstExpansionOnly) {
    CFileBrowserDlg dialog(nullptr, "\\", "v2dct|zip");
    wxTreeCtrl* tree = Tree(dialog);
    wxTreeItemId docs = Child(tree, tree->GetRootItem(), "My Documents");
    // The folder shows an expand button while it has no items yet: its contents are read when it
    // is opened.
    EXPECT_TRUE(tree->ItemHasChildren(docs));
    EXPECT_EQ(tree->GetChildrenCount(docs), 0u);

    tree->Expand(docs);
    tree->Collapse(docs);
    // Filling the folder again here would list its three items twice.
    tree->Expand(docs);
    EXPECT_EQ(Children(tree, docs), (std::vector<wxString>{"Empty", "Zeta", "theme.v2dct"}));
}

TEST_F(FileBrowser, AFolderWithNothingToShowLosesItsExpandButton) {
    CFileBrowserDlg dialog(nullptr, "\\", "v2dct|zip");
    wxTreeCtrl* tree = Tree(dialog);
    wxTreeItemId windows = Child(tree, tree->GetRootItem(), "Windows");
    wxTreeItemId docs = Child(tree, tree->GetRootItem(), "My Documents");
    // The item for Empty does not exist until its parent has been expanded.
    tree->Expand(docs);
    wxTreeItemId empty = Child(tree, docs, "Empty");
    // One folder holds only a file the filter rejects, the other holds nothing; both end up
    // without a button.
    for (const wxTreeItemId& folder : {windows, empty}) {
        tree->Expand(folder);
        EXPECT_FALSE(tree->ItemHasChildren(folder));
        EXPECT_EQ(tree->GetChildrenCount(folder), 0u);
    }
}

// A double click reaches the dialog as the tree's activation of the item.
bool Activate(wxTreeCtrl* tree, const wxTreeItemId& item) {
    wxTreeEvent event(wxEVT_TREE_ITEM_ACTIVATED, tree, item);
    // True means that a handler took the event; false means it was left for the tree's own
    // handling.
    return tree->GetEventHandler()->ProcessEvent(event);
}

TEST_F(FileBrowser, DoubleClickOnAFileEndsWithItsPath) {
    CFileBrowserDlg dialog(nullptr, "\\", "v2dct|zip");
    wxTreeCtrl* tree = Tree(dialog);
    int result = script.Run(dialog, [&] {
        wxTreeItemId docs = Child(tree, tree->GetRootItem(), "My Documents");
        tree->Expand(docs);
        Activate(tree, Child(tree, docs, "theme.v2dct"));
    });
    EXPECT_EQ(result, wxID_OK);
    // The path starts at the device's root: the root item's caption, My Device, is not part of it.
    EXPECT_EQ(dialog.GetSelectedPath(), "\\My Documents\\theme.v2dct");
}

TEST_F(FileBrowser, DoubleClickOnAFolderLeavesItToTheTreeAndTheDialogOpen) {
    CFileBrowserDlg dialog(nullptr, "\\", "v2dct|zip");
    wxTreeCtrl* tree = Tree(dialog);
    // Starts as true, so the test also fails if the callback never runs.
    bool handled = true, stillOpen = false;
    int result = script.Run(dialog, [&] {
        wxTreeItemId root = tree->GetRootItem();
        // The root is tried only if the first folder was left unhandled. If the first was handled,
        // the result is true and the test fails anyway.
        handled = Activate(tree, Child(tree, root, "My Documents")) || Activate(tree, root);
        stillOpen = dialog.IsModal();
    });
    EXPECT_FALSE(handled);
    EXPECT_TRUE(stillOpen);
    // Neither button was pressed, so this is the result of a dialog the callback left open.
    EXPECT_EQ(result, wxID_ABORT);
}

TEST_F(FileBrowser, OKTakesTheSelectedItemFileOrFolder) {
    // Each case gives the items to walk through from the root, then the path expected. No steps
    // leave the root selected, whose path is a single backslash.
    const std::pair<std::vector<wxString>, wxString> cases[] = {
        {{}, "\\"},
        {{"My Documents"}, "\\My Documents"},
        {{"My Documents", "Zeta", "b.zip"}, "\\My Documents\\Zeta\\b.zip"},
    };
    for (const auto& [steps, expected] : cases) {
        // A new dialog for each case, so no expanded folder or selection carries over from the one
        // before.
        CFileBrowserDlg dialog(nullptr, "\\", "v2dct|zip");
        wxTreeCtrl* tree = Tree(dialog);
        // Named again: clang 14 cannot capture a structured binding.
        int result = script.Run(dialog, [&, &steps = steps] {
            wxTreeItemId item = tree->GetRootItem();
            for (const wxString& step : steps) {
                // Expanding comes first because it creates the children that Child searches. The
                // last item is selected without being expanded.
                tree->Expand(item);
                item = Child(tree, item, step);
            }
            tree->SelectItem(item);
            Click(XRCCTRL(dialog, kBrowserOKCommand, wxWindow));
        });
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(dialog.GetSelectedPath(), expected);
    }
}

TEST_F(FileBrowser, CancelGivesAnEmptyPath) {
    CFileBrowserDlg dialog(nullptr, "\\", "v2dct|zip");
    wxTreeCtrl* tree = Tree(dialog);
    int result = script.Run(dialog, [&] {
        // A file is selected first, to show that Cancel gives an empty path even then.
        tree->SelectItem(Child(tree, tree->GetRootItem(), "top.zip"));
        Click(XRCCTRL(dialog, kBrowserCancelCommand, wxWindow));
    });
    EXPECT_EQ(result, wxID_CANCEL);
    EXPECT_EQ(dialog.GetSelectedPath(), "");
}

} // namespace
