// Draws the pictures of the sample device: the home screen's hh_ images in one of a few looks,
// and preview.jpg, a small picture of the home screen in that look. Everything is drawn pixel
// by pixel into wxImage, so no display is needed.
//
//   make_sample_images LOOK FOLDER
#include <wx/image.h>
#include <wx/init.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

// Channels run from 0 to 255. Alpha defaults to opaque, so the three-value rows of the look table
// need not give it.
struct Rgba {
    int r, g, b, a = 255;
};

// The drawing functions keep their geometry fixed, so these five colours are all that differs
// between looks.
struct Look {
    const char* name;
    Rgba skyTop, skyBottom, accent, ink, paper;
};

// A row added here is found by FindLook at once, but the usage text in main spells the names out
// separately.
const Look kLooks[] = {
    {"standard", {36, 52, 86}, {92, 120, 168}, {250, 176, 40}, {24, 24, 32}, {240, 240, 232}},
    {"harbour", {8, 40, 72}, {40, 130, 170}, {120, 220, 240}, {10, 30, 50}, {226, 242, 250}},
    {"ember", {60, 10, 10}, {190, 70, 30}, {255, 210, 80}, {40, 12, 8}, {252, 236, 220}},
    {"meadow", {30, 80, 40}, {150, 200, 90}, {250, 240, 120}, {20, 40, 16}, {240, 250, 228}},
};

// Signed distance from a pixel centre to a shape: negative inside, positive outside.
using Shape = std::function<double(double x, double y)>;

Shape Circle(double cx, double cy, double r) {
    return [=](double x, double y) { return std::hypot(x - cx, y - cy) - r; };
}

// The radius is that of the stroke's middle: Ring(48, 48, 44, 4) covers radii 42 to 46.
Shape Ring(double cx, double cy, double r, double width) {
    return [=](double x, double y) { return std::abs(std::hypot(x - cx, y - cy) - r) - width / 2; };
}

// The two ends must differ, because the squared length is a divisor.
Shape Segment(double x0, double y0, double x1, double y1, double width) {
    return [=](double x, double y) {
        const double dx = x1 - x0, dy = y1 - y0;
        // The nearest point's place along the line, 0 at the first end and 1 at the second.
        // Clamping it there gives the stroke round ends.
        const double t =
            std::clamp(((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(x - (x0 + t * dx), y - (y0 + t * dy)) - width / 2;
    };
}

Shape Box(double x0, double y0, double x1, double y1, double radius = 0) {
    return [=](double x, double y) {
        const double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2;
        // Distances past an inner box that is smaller by the radius on each side. For Box(4, 8,
        // 44, 18, 4) the corner point (4, 8) gives qx = qy = 4, so the result is 5.66 - 4 = 1.66:
        // outside, and the corner is rounded off.
        const double qx = std::abs(x - cx) - (x1 - x0) / 2 + radius;
        const double qy = std::abs(y - cy) - (y1 - y0) / 2 + radius;
        return std::hypot(std::max(qx, 0.0), std::max(qy, 0.0)) + std::min(std::max(qx, qy), 0.0) -
               radius;
    };
}

// With t at 0 the result is a, at 1 it is b; alpha is mixed as well. Adding 0.5 rounds to nearest,
// which holds for t from 0 to 1, where no channel goes negative.
Rgba Mix(const Rgba& a, const Rgba& b, double t) {
    auto channel = [t](int p, int q) { return static_cast<int>(p + (q - p) * t + 0.5); };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

// Replaces the alpha, whatever it was, rather than scaling it.
Rgba Faded(const Rgba& c, int alpha) {
    return {c.r, c.g, c.b, alpha};
}

// A transparent picture that shapes are painted onto, source over destination, with a
// one-pixel soft edge so the small images do not look jagged.
class Canvas {
public:
    Canvas(int width, int height) : m_image(width, height) {
        // The alpha channel has to exist before GetAlpha gives a buffer to fill.
        m_image.InitAlpha();
        std::fill_n(m_image.GetAlpha(), width * height, 0);
    }

    // Shapes painted later cover earlier ones, so callers go from back to front.
    void Paint(const Rgba& colour, const Shape& shape) {
        for (int y = 0; y < m_image.GetHeight(); ++y)
            for (int x = 0; x < m_image.GetWidth(); ++x) {
                // The shape is sampled at the pixel's centre. A distance of -0.5 or less covers
                // the pixel fully, 0 covers half, 0.2 covers 0.3, and 0.5 or more leaves it alone.
                const double coverage = std::clamp(0.5 - shape(x + 0.5, y + 0.5), 0.0, 1.0);
                if (coverage > 0)
                    Blend(x, y, colour, coverage * colour.a / 255.0);
            }
    }

    // The first row gets exactly top and the last exactly bottom, hence the division by height -
    // 1; the canvas must be at least two rows high.
    void PaintGradient(const Rgba& top, const Rgba& bottom) {
        for (int y = 0; y < m_image.GetHeight(); ++y) {
            const Rgba c = Mix(top, bottom, y / double(m_image.GetHeight() - 1));
            for (int x = 0; x < m_image.GetWidth(); ++x)
                Blend(x, y, c, c.a / 255.0);
        }
    }

    // The picture needs an alpha channel, which one taken from a Canvas has. Parts that fall
    // outside this canvas are clipped.
    void Draw(const wxImage& picture, int left, int top) {
        for (int y = 0; y < picture.GetHeight(); ++y)
            for (int x = 0; x < picture.GetWidth(); ++x) {
                const int tx = left + x, ty = top + y;
                if (tx < 0 || ty < 0 || tx >= m_image.GetWidth() || ty >= m_image.GetHeight())
                    continue;
                const Rgba c{picture.GetRed(x, y), picture.GetGreen(x, y), picture.GetBlue(x, y)};
                Blend(tx, ty, c, picture.GetAlpha(x, y) / 255.0);
            }
    }

    // The drawing functions return this by value; wxImage counts references to its pixels, so they
    // outlive the canvas.
    const wxImage& image() const { return m_image; }

private:
    // Stored colours are not multiplied by alpha, so both are weighted and divided by the
    // resulting alpha. Half-opaque 200 over opaque 100 gives 150, still opaque; over an empty
    // pixel it stays 200, with alpha 128.
    void Blend(int x, int y, const Rgba& c, double a) {
        const double below = m_image.GetAlpha(x, y) / 255.0 * (1 - a);
        const double out = a + below;
        // Both layers are fully transparent, and dividing by out would fail.
        if (out <= 0)
            return;
        auto channel = [&](int src, int dst) {
            return static_cast<unsigned char>((src * a + dst * below) / out + 0.5);
        };
        m_image.SetRGB(x, y, channel(c.r, m_image.GetRed(x, y)),
                       channel(c.g, m_image.GetGreen(x, y)), channel(c.b, m_image.GetBlue(x, y)));
        m_image.SetAlpha(x, y, static_cast<unsigned char>(out * 255 + 0.5));
    }

    wxImage m_image;
};

wxImage HomeBackground(const Look& look) {
    Canvas c(240, 320);
    c.PaintGradient(look.skyTop, look.skyBottom);
    c.Paint(Faded(look.accent, 60), Circle(200, 70, 46));
    // This circle and the next are centred off the canvas, so only their arcs show, as hills along
    // the bottom.
    c.Paint(Faded(look.paper, 40), Circle(-40, 420, 220));
    c.Paint(Faded(look.ink, 70), Circle(300, 470, 240));
    return c.image();
}

wxImage TabStrip(const Look& look) {
    Canvas c(240, 36);
    c.PaintGradient(Mix(look.ink, look.skyBottom, 0.4), look.ink);
    // Separators between six cells of 40 pixels; the first cell then gets the highlight and a
    // house drawn on it.
    for (int x = 40; x < 240; x += 40)
        c.Paint(Faded(look.paper, 70), Segment(x, 6, x, 30, 1));
    c.Paint(look.accent, Box(4, 2, 36, 34, 6));
    c.Paint(look.ink, Box(12, 16, 28, 28));
    c.Paint(look.ink, Segment(10, 17, 20, 8, 3));
    c.Paint(look.ink, Segment(20, 8, 30, 17, 3));
    return c.image();
}

wxImage ClockFace(const Look& look) {
    Canvas c(96, 96);
    c.Paint(look.paper, Circle(48, 48, 45));
    c.Paint(look.accent, Ring(48, 48, 44, 4));
    for (int hour = 0; hour < 12; ++hour) {
        // Angles run clockwise from twelve, so x takes the sine and y the negated cosine, since y
        // grows downwards. Every third mark is longer and thicker: at 3 it runs from x = 79 to 87.
        const double a = hour * M_PI / 6, inner = hour % 3 ? 36 : 31;
        c.Paint(look.ink, Segment(48 + inner * std::sin(a), 48 - inner * std::cos(a),
                                  48 + 39 * std::sin(a), 48 - 39 * std::cos(a), hour % 3 ? 2 : 3));
    }
    // The hands are fixed, in radians: 5.2 is about 298 degrees and 1.0 about 57, which reads
    // close to ten past ten.
    c.Paint(look.ink, Segment(48, 48, 48 + 18 * std::sin(5.2), 48 - 18 * std::cos(5.2), 4));
    c.Paint(look.ink, Segment(48, 48, 48 + 30 * std::sin(1.0), 48 - 30 * std::cos(1.0), 2.5));
    c.Paint(look.accent, Circle(48, 48, 4));
    return c.image();
}

wxImage Calendar(const Look& look) {
    Canvas c(48, 48);
    c.Paint(look.paper, Box(4, 8, 44, 44, 4));
    c.Paint(look.accent, Box(4, 8, 44, 18, 4));
    // Squares off the lower corners of the rounded header, so that it meets the paper in a
    // straight line.
    c.Paint(look.accent, Box(4, 13, 44, 18));
    for (int x : {14, 34})
        c.Paint(look.ink, Box(x - 2, 4, x + 2, 12, 2));
    // One day stands out in pure ink, at row 1 and column 2, covering x 25 to 30 and y 29 to 33.
    // The others are faded 55 percent towards the paper.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 4; ++col)
            c.Paint(Mix(look.ink, look.paper, row == 1 && col == 2 ? 0 : 0.55),
                    Box(9 + col * 8, 22 + row * 7, 14 + col * 8, 26 + row * 7));
    return c.image();
}

wxImage WeatherSun(const Look& look) {
    Canvas c(64, 64);
    for (int ray = 0; ray < 8; ++ray) {
        const double a = ray * M_PI / 4;
        // The round inner ends begin at radius 18, which leaves a gap of 3 pixels around the disc
        // of radius 15.
        c.Paint(look.accent, Segment(32 + 20 * std::cos(a), 32 + 20 * std::sin(a),
                                     32 + 29 * std::cos(a), 32 + 29 * std::sin(a), 4));
    }
    c.Paint(look.accent, Circle(32, 32, 15));
    c.Paint(Faded(look.paper, 150), Circle(27, 27, 5));
    return c.image();
}

wxImage PeopleCard(const Look& look) {
    Canvas c(48, 48);
    c.Paint(Mix(look.skyBottom, look.paper, 0.5), Box(2, 2, 46, 46, 8));
    c.Paint(look.ink, Circle(24, 18, 8));
    // The box runs to y = 50, past the canvas edge at 48, so its rounded bottom is cut off and the
    // rest looks like shoulders.
    c.Paint(look.ink, Box(10, 30, 38, 50, 12));
    return c.image();
}

wxImage LauncherTile(const Look& look) {
    Canvas c(48, 48);
    c.Paint(Faded(look.paper, 200), Box(2, 2, 46, 46, 9));
    // The dots on the diagonal take the accent colour.
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            c.Paint(row == col ? look.accent : look.skyTop,
                    Circle(12 + col * 12, 12 + row * 12, 4));
    return c.image();
}

wxImage MusicNote(const Look& look) {
    Canvas c(48, 48);
    c.Paint(look.ink, Circle(15, 36, 7));
    c.Paint(look.ink, Circle(35, 31, 7));
    c.Paint(look.ink, Segment(21, 36, 21, 9, 3));
    c.Paint(look.ink, Segment(41, 31, 41, 5, 3));
    c.Paint(look.accent, Segment(21, 10, 41, 5, 6));
    return c.image();
}

wxImage PhotoFrame(const Look& look) {
    Canvas c(64, 48);
    const Shape window = Box(5, 5, 59, 43);
    // Two hills, each cut to the frame's window.
    auto hill = [&window](double peakX, double peakY, double slope) -> Shape {
        return [=](double x, double y) {
            // The larger of two distances is inside only where both shapes are, which clips the
            // hill. Its edge drops by slope for each pixel away from the peak: hill(22, 14, 0.9)
            // starts at y = 23 ten pixels to the side.
            return std::max(std::abs(x - peakX) * slope + peakY - y, window(x, y));
        };
    };
    c.Paint(look.paper, Box(0, 0, 64, 48, 3));
    c.Paint(look.skyBottom, window);
    c.Paint(look.accent, Circle(46, 15, 5));
    c.Paint(look.ink, hill(22, 14, 0.9));
    c.Paint(Mix(look.ink, look.skyTop, 0.5), hill(42, 22, 1.1));
    return c.image();
}

wxImage MailEnvelope(const Look& look) {
    Canvas c(48, 36);
    c.Paint(look.paper, Box(2, 4, 46, 34, 3));
    c.Paint(look.ink, Segment(4, 7, 24, 22, 2.5));
    c.Paint(look.ink, Segment(24, 22, 44, 7, 2.5));
    c.Paint(look.accent, Circle(40, 8, 6));
    return c.image();
}

wxImage LocationPin(const Look& look) {
    Canvas c(32, 48);
    c.Paint(look.accent, Circle(16, 16, 13));
    c.Paint(look.accent, Segment(16, 20, 16, 44, 8));
    // The two thin strokes meet the thick one at its lower end, widening the pin towards its head.
    c.Paint(look.accent, Segment(8, 26, 16, 44, 2));
    c.Paint(look.accent, Segment(24, 26, 16, 44, 2));
    c.Paint(look.paper, Circle(16, 16, 5));
    return c.image();
}

wxImage SignalBars(const Look& look) {
    Canvas c(40, 32);
    // The bars share a base at y = 30 and their tops rise by 7, from 26 to 5. The last is faded,
    // showing three of four bars lit.
    for (int bar = 0; bar < 4; ++bar)
        c.Paint(bar < 3 ? look.paper : Faded(look.paper, 90),
                Box(2 + bar * 10, 26 - bar * 7, 9 + bar * 10, 30, 1.5));
    return c.image();
}

// A plain function pointer, so a picture's function may take nothing but the look.
struct Picture {
    const char* file;
    wxImage (*draw)(const Look&);
};

const Picture kPictures[] = {
    {"hh_home_bg.png", HomeBackground},     {"hh_tab_strip.png", TabStrip},
    {"hh_clock_face.png", ClockFace},       {"hh_calendar.png", Calendar},
    {"hh_weather_sun.png", WeatherSun},     {"hh_people_card.png", PeopleCard},
    {"hh_launcher_tile.png", LauncherTile}, {"hh_music_note.png", MusicNote},
    {"hh_photo_frame.png", PhotoFrame},     {"hh_mail_envelope.png", MailEnvelope},
    {"hh_location_pin.png", LocationPin},   {"hh_signal_bars.png", SignalBars},
};

// The home tab as the phone would show it, shrunk to the size the Themes page previews at.
wxImage Preview(const Look& look) {
    // Composed at full size with the background first, then halved, so the preview uses the same
    // pictures that main saves. The tab strip's 36 rows start at 284 and end at the bottom edge,
    // 320.
    Canvas screen(240, 320);
    screen.Draw(HomeBackground(look), 0, 0);
    screen.Draw(SignalBars(look), 192, 6);
    screen.Draw(ClockFace(look), 16, 40);
    screen.Draw(WeatherSun(look), 150, 56);
    screen.Draw(Calendar(look), 24, 160);
    screen.Draw(MailEnvelope(look), 96, 166);
    screen.Draw(MusicNote(look), 168, 160);
    screen.Draw(TabStrip(look), 0, 284);
    wxImage small = screen.image().Scale(120, 160, wxIMAGE_QUALITY_HIGH);
    // JPEG has no transparency. Nothing is lost, as the opaque gradient fills the whole screen.
    small.ClearAlpha();
    small.SetOption(wxIMAGE_OPTION_QUALITY, 85);
    return small;
}

// The match is exact, including case. The pointer leads into the constant table and stays valid;
// an unknown name gives null.
const Look* FindLook(const std::string& name) {
    for (const Look& look : kLooks)
        if (name == look.name)
            return &look;
    return nullptr;
}

// The folder must already exist. A failure is reported and returned, leaving the caller to go on.
bool Save(const wxImage& image, const std::string& folder, const char* file, wxBitmapType type) {
    const std::string path = folder + "/" + file;
    if (image.SaveFile(wxString::FromUTF8(path), type))
        return true;
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    return false;
}

} // namespace

int main(int argc, char** argv) {
    // The count is checked first, so argv[1] and argv[2] are read only when both were given.
    const Look* look = argc == 3 ? FindLook(argv[1]) : nullptr;
    if (!look) {
        std::fprintf(stderr, "usage: %s standard|harbour|ember|meadow FOLDER\n", argv[0]);
        return 2;
    }
    wxInitializer wx;
    // Saving looks up a handler by image type, so the handlers must be registered before the first
    // Save.
    wxInitAllImageHandlers();
    const std::string folder = argv[2];
    bool ok = Save(Preview(*look), folder, "preview.jpg", wxBITMAP_TYPE_JPEG);
    // Save stands left of &&, so the remaining pictures are still written after one has failed.
    for (const Picture& picture : kPictures)
        ok = Save(picture.draw(*look), folder, picture.file, wxBITMAP_TYPE_PNG) && ok;
    // 0 means everything was written, 1 that some file was not, and 2, above, wrong arguments.
    return ok ? 0 : 1;
}
