/*
 * Checks the parts of a folder browser: splitting an extension filter, joining paths, listing a
 * folder and telling folders from files. The listing tests share a fixture that fills \Docs on a
 * temporary device with names chosen to differ in letter case, extension and kind.
 */
#include "platform/device_folder.h"
#include "tests/support/temp_device.h"

#include <gtest/gtest.h>

namespace {

using namespace ce;

using Extensions = std::vector<std::wstring>;

TEST(SplitExtensionFilter, SplitsAtEveryBar) {
    // An empty part counts unless it is the last: "|a" gives two parts, "a|" only one, and an
    // empty filter none.
    const std::pair<std::wstring, Extensions> cases[] = {
        {L"v2dct|zip", {L"v2dct", L"zip"}}, {L"zip", {L"zip"}}, {L"", {}},
        {L"a||b", {L"a", L"", L"b"}},       {L"a|", {L"a"}},    {L"|a", {L"", L"a"}},
    };
    for (const auto& [filter, expected] : cases)
        EXPECT_EQ(SplitExtensionFilter(filter), expected) << filter;
}

TEST(JoinBrowserPath, DoesNotDoubleTheRootBackslash) {
    EXPECT_EQ(JoinBrowserPath(L"\\", L"Themes"), L"\\Themes");
    EXPECT_EQ(JoinBrowserPath(L"\\My Documents", L"a.zip"), L"\\My Documents\\a.zip");
}

// Marks folders with a trailing backslash, so comparing names also compares kinds.
std::vector<std::wstring> Names(const std::vector<BrowserEntry>& entries) {
    std::vector<std::wstring> names;
    for (const BrowserEntry& entry : entries)
        names.push_back(entry.name + (entry.folder ? L"\\" : L""));
    return names;
}

class BrowserFolder : public testing::Test {
protected:
    BrowserFolder() {
        for (const wchar_t* file : {L"theme.v2dct", L"a.b.zip", L"theme.V2DCT", L"theme.zipx",
                                    L"readme.txt", L"zip", L"Blue.zip"})
            device.WriteFile(std::wstring(L"\\Docs\\") + file, "x");
        // Old.zip is a folder despite its matching extension, so it must be listed among the
        // folders, with or without a filter.
        for (const wchar_t* folder : {L"alpha", L"Zeta", L"Old.zip"})
            device.MakeFolder(std::wstring(L"\\Docs\\") + folder);
        device.WriteFile(L"\\Docs\\Zeta\\inner.zip", "x");
        device.SetReadOnly(L"\\Docs\\alpha", true);
    }
    TempDevice device;
};

TEST_F(BrowserFolder, ShowsFoldersThenMatchingFilesInCodeUnitOrder) {
    // Extensions match in exact letter case, which drops theme.V2DCT, and a name without a dot
    // counts as its own extension, which keeps zip. Capitals sort before small letters, so Zeta
    // precedes alpha.
    EXPECT_EQ(Names(ListBrowserFolder(L"\\Docs", {L"v2dct", L"zip"})),
              (std::vector<std::wstring>{L"Old.zip\\", L"Zeta\\", L"alpha\\", L"Blue.zip",
                                         L"a.b.zip", L"theme.v2dct", L"zip"}));
}

TEST_F(BrowserFolder, EmptyFilterShowsOnlyFolders) {
    EXPECT_EQ(Names(ListBrowserFolder(L"\\Docs", {})),
              (std::vector<std::wstring>{L"Old.zip\\", L"Zeta\\", L"alpha\\"}));
}

TEST_F(BrowserFolder, RootAndMissingFolders) {
    EXPECT_EQ(Names(ListBrowserFolder(L"\\", {L"zip"})), std::vector<std::wstring>{L"Docs\\"});
    EXPECT_TRUE(ListBrowserFolder(L"\\Nowhere", {L"zip"}).empty());
}

TEST_F(BrowserFolder, IsFolderPathOnlyForExistingFolders) {
    EXPECT_TRUE(IsFolderPath(L"\\Docs\\Zeta"));
    EXPECT_TRUE(IsFolderPath(L"\\Docs\\Old.zip"));
    EXPECT_FALSE(IsFolderPath(L"\\Docs\\Blue.zip"));
    EXPECT_FALSE(IsFolderPath(L"\\Docs\\missing"));
}

} // namespace
