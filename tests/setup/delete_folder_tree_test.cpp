/*
 * Checks what DeleteFolderTree removes and what it refuses to touch, on a temporary device kept in
 * host folders. Each test plants files by device path, makes the call and then looks at what is
 * left, since nothing is read back from the call itself. Links are made with std::filesystem,
 * which needs host paths, so device.Host translates the device's.
 */
#include "setup/delete_folder_tree.h"
#include "tests/support/temp_device.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

TEST(DeleteFolderTree, RemovesNestedReadOnlyFilesWithOrWithoutTrailingBackslash) {
    // The first run leaves nothing for a second to delete, so each spelling gets its own device.
    for (const wchar_t* given : {L"\\Program Files\\App", L"\\Program Files\\App\\"}) {
        TempDevice device;
        device.WriteFile(L"\\Program Files\\App\\a.txt", "a");
        device.WriteFile(L"\\Program Files\\App\\Themes\\t.v2dct", "t");
        device.WriteFile(L"\\Program Files\\App\\Themes\\deep\\locked.png", "x");
        // Read-only files sit at the top of the tree and two folders down, so clearing the
        // attribute at the top alone would not be enough.
        device.SetReadOnly(L"\\Program Files\\App\\Themes\\deep\\locked.png", true);
        device.SetReadOnly(L"\\Program Files\\App\\a.txt", true);

        DeleteFolderTree(given);

        EXPECT_FALSE(device.Exists(L"\\Program Files\\App")) << fs::path(given);
        EXPECT_TRUE(device.Exists(L"\\Program Files"));
    }
}

// However the text spells it, the root, the Windows folder and what holds it stay.
TEST(DeleteFolderTree, RefusesTheRootTheWindowsFolderAndWhatHoldsIt) {
    const wchar_t* refused[] = {
        L"",
        L"\\",
        L"\\\\",
        L"/",
        L"\\Windows\\..",
        L"\\a\\.\\..\\",
        L"\\Program Files/..",
        L"\\Program Files\\App\\..\\..",
        L"\\Windows",
        L"\\windows\\",
        L"\\WINDOWS\\.",
        L"\\Program Files\\..\\Windows",
        L"\\ToRoot",
        L"\\ToRoot\\Program Files\\..",
        L"\\ToWindows",
        L"\\Outside",
        L"\\..\\outside",
        L"C:\\Program Files\\App",
    };
    for (const wchar_t* given : refused) {
        TempDevice device;
        device.WriteFile(L"\\Windows\\HTCHomeSettings.xml", "<HTCHome/>");
        device.WriteFile(L"\\Program Files\\App\\a.txt", "a");
        device.WriteFile(L"\\keep.txt", "k");
        // This folder lies beside the device root, reachable through the \Outside link, and the
        // test removes it itself at the end of each round.
        const fs::path outside = device.root().string() + "-outside";
        fs::create_directories(outside);
        std::ofstream(outside / "host.txt") << "h";
        fs::create_directory_symlink(device.root(), device.Host(L"\\ToRoot"));
        fs::create_directory_symlink(device.Host(L"\\Windows"), device.Host(L"\\ToWindows"));
        fs::create_directory_symlink(outside, device.Host(L"\\Outside"));

        DeleteFolderTree(given);

        // Streaming through fs::path makes the wide text printable on a narrow stream, in quotes,
        // so even the empty case can be recognised in a failure.
        EXPECT_TRUE(device.Exists(L"\\Windows\\HTCHomeSettings.xml")) << fs::path(given);
        EXPECT_TRUE(device.Exists(L"\\Program Files\\App\\a.txt")) << fs::path(given);
        EXPECT_TRUE(device.Exists(L"\\keep.txt")) << fs::path(given);
        EXPECT_TRUE(fs::exists(outside / "host.txt")) << fs::path(given);
        fs::remove_all(outside);
    }
}

// The refusal covers the Windows folder itself, not folders within it, and \windows has to match
// \Windows although host names may differ by case. A link given as the path is followed: the
// folder it leads to must go.
TEST(DeleteFolderTree, RemovesAFolderInsideTheWindowsFolderOrReachedThroughALink) {
    TempDevice device;
    device.WriteFile(L"\\Windows\\HTCHomeSettings.xml", "<HTCHome/>");
    device.WriteFile(L"\\Windows\\AppData\\cache.bin", "c");
    device.WriteFile(L"\\Storage Card\\App\\a.txt", "a");
    fs::create_directory_symlink(device.Host(L"\\Storage Card\\App"), device.Host(L"\\App"));

    DeleteFolderTree(L"\\windows\\AppData");
    DeleteFolderTree(L"\\App");

    EXPECT_FALSE(device.Exists(L"\\Windows\\AppData"));
    EXPECT_TRUE(device.Exists(L"\\Windows\\HTCHomeSettings.xml"));
    EXPECT_FALSE(device.Exists(L"\\Storage Card\\App"));
}

// Unlike a link given as the path, a link met inside the tree is only unlinked. Descending into
// linked would delete mine.v2dct on the storage card, so its content is checked as well.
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
