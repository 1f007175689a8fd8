#include "customizer/theme_preview.h"

#include "engine/engine_files.h"
#include "engine/theme_archive.h"
#include "platform/files.h"

#include <wx/log.h>
#include <wx/wfstream.h>

wxSize PreviewSizeFor(int buttonWidth) {
    return wxSize(buttonWidth, 4 * buttonWidth / 3);
}

wxImage LoadPreviewImage(const std::wstring& picturePath, int width, int height) {
    if (width <= 0 || height <= 0)
        return {};
    // Through the device layer: the path comes from a theme and may name a FIFO or a device.
    std::FILE* file = ce::OpenFile(picturePath, "rb");
    if (!file)
        return {};
    wxFFileInputStream stream(file); // closes the file
    wxLogNull quiet; // a picture that does not decode shows nothing, not an error box
    wxImage picture;
    if (!picture.LoadFile(stream, wxBITMAP_TYPE_ANY))
        return {};
    return picture.Scale(width, height, wxIMAGE_QUALITY_HIGH);
}

bool ArchiveLiesInThemesFolder(const std::wstring& archivePath) {
    return EqualsIgnoringCase(GetDirectoryOfPath(archivePath), GetThemesFolder());
}
