#include "customizer/theme_preview.h"

#include "engine/engine_files.h"
#include "engine/theme_archive.h"
#include "platform/device_path.h"

#include <wx/log.h>

wxSize PreviewSizeFor(int buttonWidth) {
    return wxSize(buttonWidth, 4 * buttonWidth / 3);
}

wxImage LoadPreviewImage(const std::wstring& picturePath, int width, int height) {
    std::optional<std::filesystem::path> host = ce::HostPathOf(picturePath);
    if (!host || width <= 0 || height <= 0)
        return {};
    wxLogNull quiet; // a picture that does not decode shows nothing, not an error box
    wxImage picture;
    if (!picture.LoadFile(host->string(), wxBITMAP_TYPE_ANY))
        return {};
    return picture.Scale(width, height, wxIMAGE_QUALITY_HIGH);
}

bool ArchiveLiesInThemesFolder(const std::wstring& archivePath) {
    return EqualsIgnoringCase(GetDirectoryOfPath(archivePath), GetThemesFolder());
}
