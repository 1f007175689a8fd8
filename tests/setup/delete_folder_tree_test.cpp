#include "setup/delete_folder_tree.h"
#include "tests/support/temp_device.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace fs = std::filesystem;

TEST(DeleteFolderTree, RemovesNestedReadOnlyFilesWithOrWithoutTrailingBackslash) {
    for (const wchar_t* given : {L"\\Program Files\\App", L"\\Program Files\\App\\"}) {
        TempDevice device;
        device.WriteFile(L"\\Program Files\\App\\a.txt", "a");
        device.WriteFile(L"\\Program Files\\App\\Themes\\t.v2dct", "t");
        device.WriteFile(L"\\Program Files\\App\\Themes\\deep\\locked.png", "x");
        device.SetReadOnly(L"\\Program Files\\App\\Themes\\deep\\locked.png", true);
        device.SetReadOnly(L"\\Program Files\\App\\a.txt", true);

        DeleteFolderTree(given);

        EXPECT_FALSE(device.Exists(L"\\Program Files\\App")) << fs::path(given);
        EXPECT_TRUE(device.Exists(L"\\Program Files"));
    }
}

TEST(DeleteFolderTree, RefusesEmptyTextAndTheDeviceRoot) {
    for (const wchar_t* given : {L"", L"\\", L"\\\\", L"\\Windows\\..", L"\\a\\.\\..\\"}) {
        TempDevice device;
        device.WriteFile(L"\\Windows\\HTCHomeSettings.xml", "<HTCHome/>");
        device.WriteFile(L"\\keep.txt", "k");

        DeleteFolderTree(given);

        EXPECT_TRUE(device.Exists(L"\\Windows\\HTCHomeSettings.xml")) << fs::path(given);
        EXPECT_TRUE(device.Exists(L"\\keep.txt")) << fs::path(given);
    }
}

TEST(DeleteFolderTree, RemovesLinksWithoutFollowingThem) {
    TempDevice device;
    device.WriteFile(L"\\Storage Card\\Themes\\mine.v2dct", "m");
    device.WriteFile(L"\\Program Files\\App\\a.txt", "a");
    fs::create_directory_symlink(device.Host(L"\\Storage Card\\Themes"),
                                 device.Host(L"\\Program Files\\App\\linked"));
    fs::create_symlink(device.Host(L"\\Storage Card\\Themes\\mine.v2dct"),
                       device.Host(L"\\Program Files\\App\\linked.v2dct"));

    DeleteFolderTree(L"\\Program Files\\App");

    EXPECT_FALSE(device.Exists(L"\\Program Files\\App"));
    EXPECT_EQ(device.ReadFile(L"\\Storage Card\\Themes\\mine.v2dct"), "m");
}
