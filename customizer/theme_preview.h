#pragma once
// The Themes page's work that needs no window: the preview thumbnail of a theme and where a
// theme's archive lies.
#include <wx/image.h>

#include <string>

// The preview is three quarters as wide as it is high: it takes the width of the button
// column beside the list.
wxSize PreviewSizeFor(int buttonWidth);

// The picture file scaled into width x height pixels; an invalid image when the file is
// missing or does not decode.
wxImage LoadPreviewImage(const std::wstring& picturePath, int width, int height);

// True when the archive's parent folder is the Themes folder, the device's letter case aside.
// Such an archive joins the theme list again at every refill, so it leaves the list only
// together with its file.
bool ArchiveLiesInThemesFolder(const std::wstring& archivePath);
