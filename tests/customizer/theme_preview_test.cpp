/*
 * Checks the thumbnails of the Themes page: their size, the loading of a picture from the device,
 * and the test that tells whether an archive lies directly in the Themes folder. Pictures are real
 * JPEG files written into a temporary device.
 */
#include "customizer/theme_preview.h"
#include "engine/engine_files.h"
#include "tests/support/temp_device.h"
#include "tests/support/without_blocking.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <wx/colour.h>

namespace {

TEST(PreviewSizeFor, IsFourThirdsAsHighAsWide) {
    // The height is width * 4 / 3 without the fraction: 100 gives 133.33 and so 133.
    const std::pair<int, wxSize> cases[] = {{75, {75, 100}}, {100, {100, 133}}, {150, {150, 200}}};
    for (const auto& [buttonWidth, expected] : cases)
        EXPECT_EQ(PreviewSizeFor(buttonWidth), expected) << buttonWidth;
}

class Preview : public testing::Test {
protected:
    // The program has every picture handler; this test needs the one for previews.
    static void SetUpTestSuite() { wxImage::AddHandler(new wxJPEGHandler); }

    void WriteJpeg(const std::wstring& devicePath, const wxColour& colour) {
        // SaveFile creates no folders, so the device first writes an empty file in that place.
        device.WriteFile(devicePath, "");
        wxImage picture(40, 30);
        picture.SetRGB(wxRect(0, 0, 40, 30), colour.Red(), colour.Green(), colour.Blue());
        ASSERT_TRUE(picture.SaveFile(device.Host(devicePath).string(), wxBITMAP_TYPE_JPEG));
    }
    TempDevice device;
};

TEST_F(Preview, ScalesThePictureIntoTheThumbnailSize) {
    WriteJpeg(L"\\Themes\\Blue.jpeg", wxColour(0, 0, 200));
    // The path differs in case from the one written, and the 40 by 30 picture is stretched to 75
    // by 100.
    wxImage thumbnail = LoadPreviewImage(L"\\themes\\BLUE.jpeg", 75, 100);
    ASSERT_TRUE(thumbnail.IsOk());
    EXPECT_EQ(thumbnail.GetSize(), wxSize(75, 100));
    // JPEG changes colours slightly, so the middle pixel is held to limits around red 0 and blue
    // 200.
    EXPECT_LT(thumbnail.GetRed(37, 50), 40);
    EXPECT_GT(thumbnail.GetBlue(37, 50), 160);
}

TEST_F(Preview, GivesNoPictureForWhatDoesNotDecode) {
    device.WriteFile(L"\\Themes\\Text.jpeg", "not a picture");
    for (const wchar_t* path : {L"\\Themes\\Text.jpeg", L"\\Themes\\missing.jpeg", L"\\..\\x.jpeg"})
        EXPECT_FALSE(LoadPreviewImage(path, 75, 100).IsOk()) << path;
    // Opening a pipe that has no writer would normally wait forever; loading has to give up
    // instead.
    ASSERT_EQ(mkfifo(device.Host(L"\\Themes\\Fifo.jpeg").c_str(), 0644), 0);
    EXPECT_TRUE(HoldsWithoutBlocking(
        [] { return !LoadPreviewImage(L"\\Themes\\Fifo.jpeg", 75, 100).IsOk(); }));
}

TEST(ArchiveLiesInThemesFolder, OnlyWhenItsParentIsTheThemesFolder) {
    TempDevice device;
    SetShowProgressDialog(true);
    SetInstallDirectory(L"\\Program Files\\V2DC");
    // Case does not matter, but a folder in between or the same path below the storage card does.
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"\\Program Files\\V2DC\\Themes\\Blue.zip", true},
        {L"\\program files\\v2dc\\THEMES\\Blue.zip", true},
        {L"\\Program Files\\V2DC\\Themes\\Old\\Blue.zip", false},
        {L"\\Storage Card\\Program Files\\V2DC\\Themes\\Blue.zip", false},
        {L"\\Storage Card\\Blue.zip", false},
    };
    for (const auto& [path, inside] : cases)
        EXPECT_EQ(ArchiveLiesInThemesFolder(path), inside) << path;
    SetShowProgressDialog(true);
    SetInstallDirectory(L"");
}

} // namespace
