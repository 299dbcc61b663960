#include "cli/WallpaperCommand.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "cli/ApplyCommand.h"
#include "cli/OperationParser.h"
#include "gallery/Thumbnail.h"
#include "image/PictureFileName.h"
#include "image/effects/EffectRegistry.h"
#include "image/ops/Random.h"
#include "resources/Resources.h"
#include "session/Decorations.h"
#include "session/EditingSession.h"
#ifdef VEXLOR_HAVE_TEXT
#include "text/FontList.h"
#include "text/FontSystem.h"
#include "text/TextRendering.h"
#endif

namespace {

const char kSizeField[] = "{size}";

struct ScreenSize {
    int32_t width = 0, height = 0;
};

struct WallpaperOptions {
    std::string in, out;
    std::vector<ScreenSize> sizes;
    bool hasZoom = false;
    int32_t zoom = 100;
    int32_t moveX = 0, moveY = 0;
    std::string border;
    int32_t borderX = 0, borderY = 0;
    std::vector<const EffectEntry*> effects;
    // The text step, as the text dialog's controls would hold it.
    struct Text {
        bool given = false;
        std::string text;
        int32_t x = 0, y = 0;  // the text box's offset from the preview's corner
        bool hasFace = false;
        std::string face;
        int32_t size = 5;
        int32_t angle = 0;
        uint32_t colour = 0x0000FF;  // red, 0x00BBGGRR
        bool outline = false;
        int fillPosition = 0;  // 0: " 透 明 ", no fill
        uint32_t fillColour = 0;
        bool italic = false, underline = false, strikeOut = false, vertical = false;
    } text;
};

// The text dialog's colour lists: text colour 红色/蓝色/绿色, fill " 透 明 "
// (position 0), 蓝色, 红色, 绿色; colours as 0x00BBGGRR.
bool ParseTextColour(const std::string& v, uint32_t& colour) {
    if (v == "red" || v == "红色")
        colour = 0x0000FF;
    else if (v == "blue" || v == "蓝色")
        colour = 0xFF0000;
    else if (v == "green" || v == "绿色")
        colour = 0x00FF00;
    else
        return false;
    return true;
}
bool ParseFill(const std::string& v, int& position, uint32_t& colour) {
    if (v == "none" || v == "透明") {
        position = 0;
        colour = 0xFFFFFFFFu;
        return true;
    }
    if (!ParseTextColour(v, colour)) return false;
    position = colour == 0xFF0000 ? 1 : colour == 0x0000FF ? 2 : 3;
    return true;
}

bool ParsePair(const std::string& text, char separator, int32_t& a, int32_t& b) {
    const size_t at = text.find(separator);
    return at != std::string::npos && ParseInt32(std::string_view(text).substr(0, at), a) &&
           ParseInt32(std::string_view(text).substr(at + 1), b);
}

// OUT with every {size} replaced by WxH.
std::string OutputFor(const std::string& out, const ScreenSize& size) {
    const std::string text = std::to_string(size.width) + "x" + std::to_string(size.height);
    std::string path = out;
    for (size_t at = path.find(kSizeField); at != std::string::npos; at = path.find(kSizeField, at + text.size()))
        path.replace(at, sizeof kSizeField - 1, text);
    return path;
}

// A phone screen is far below this; beyond it the export alone would cost
// gigabytes.
constexpr int32_t kMaxScreenSide = 16384;
// A drag longer than this leaves any picture the editor can hold far off the
// frame; the bound keeps every step of the drag arithmetic in range.
constexpr int32_t kMaxDrag = 1000000;

bool ParseDrag(const std::string& text, int32_t& dx, int32_t& dy) {
    return ParsePair(text, ',', dx, dy) && dx >= -kMaxDrag && dx <= kMaxDrag && dy >= -kMaxDrag && dy <= kMaxDrag;
}

bool AllDigits(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// Parses everything before any file is touched. Empty result: fine.
std::string Parse(const std::vector<std::string>& args, WallpaperOptions& o) {
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v;
        if (a == "--size") {
            ScreenSize size;
            if (!value(v) || !ParsePair(v, 'x', size.width, size.height) || size.width < 1 || size.height < 1 ||
                size.width > kMaxScreenSide || size.height > kMaxScreenSide)
                return "--size needs WxH with each side from 1 to " + std::to_string(kMaxScreenSide) + ", e.g. 176x208";
            o.sizes.push_back(size);
        } else if (a == "--zoom") {
            if (!value(v) || !ParseInt32(v, o.zoom)) return "--zoom needs a whole number";
            o.hasZoom = true;
        } else if (a == "--move") {
            if (!value(v) || !ParseDrag(v, o.moveX, o.moveY))
                return "--move needs DX,DY, each from -" + std::to_string(kMaxDrag) + " to " + std::to_string(kMaxDrag);
        } else if (a == "--border") {
            if (!value(v) || v.empty()) return "--border needs a list entry, a resource number or a .gif file";
            // The list's own first entry, or its English name, lays nothing.
            o.border = v == kNoDecoration || v == "none" ? std::string() : v;
        } else if (a == "--border-move") {
            if (!value(v) || !ParseDrag(v, o.borderX, o.borderY))
                return "--border-move needs DX,DY, each from -" + std::to_string(kMaxDrag) + " to " +
                       std::to_string(kMaxDrag);
        } else if (a == "--text") {
            if (!value(o.text.text)) return "--text needs a text (it may be empty: \"\")";
            o.text.given = true;
        } else if (a == "--text-at") {
            if (!value(v) || !ParseDrag(v, o.text.x, o.text.y))
                return "--text-at needs X,Y, each from -" + std::to_string(kMaxDrag) + " to " +
                       std::to_string(kMaxDrag);
        } else if (a == "--font") {
            if (!value(o.text.face)) return "--font needs a face name";
            o.text.hasFace = true;
        } else if (a == "--text-size") {
            // What the dialog's size box can hold: two digits.
            if (!value(v) || !ParseInt32(v, o.text.size) || o.text.size < 0 || o.text.size > 99)
                return "--text-size needs a number from 0 to 99";
        } else if (a == "--angle") {
            // What the dialog's angle field can hold: three digits.
            if (!value(v) || !ParseInt32(v, o.text.angle) || o.text.angle < 0 || o.text.angle > 999)
                return "--angle needs a number of degrees from 0 to 999";
        } else if (a == "--text-color") {
            if (!value(v) || !ParseTextColour(v, o.text.colour)) return "--text-color needs red, blue or green";
        } else if (a == "--fill") {
            if (!value(v) || !ParseFill(v, o.text.fillPosition, o.text.fillColour))
                return "--fill needs blue, red, green or none";
        } else if (a == "--outline") {
            o.text.outline = true;
        } else if (a == "--italic") {
            o.text.italic = true;
        } else if (a == "--underline") {
            o.text.underline = true;
        } else if (a == "--strike") {
            o.text.strikeOut = true;
        } else if (a == "--vertical") {
            o.text.vertical = true;
        } else if (a == "--effect") {
            if (!value(v)) return "--effect needs an effect name";
            const EffectEntry* e = FindEffectByName(v);
            if (!e) e = FindEffectByCaption(v);
            if (!e) return "unknown effect '" + v + "'";
            o.effects.push_back(e);
        } else if (a.size() > 1 && a[0] == '-' && a[1] == '-') {
            return "unknown option '" + a + "'";
        } else {
            positional.push_back(a);
        }
    }
    if (positional.size() != 2) return "wallpaper needs IN and OUT";
    o.in = positional[0];
    o.out = positional[1];
    if (o.sizes.empty()) return "wallpaper needs --size WxH";
    const WallpaperOptions::Text t;
    const bool textOptions = o.text.x || o.text.y || o.text.hasFace || o.text.size != t.size ||
                             o.text.angle != t.angle || o.text.colour != t.colour || o.text.outline ||
                             o.text.fillPosition != 0 || o.text.italic || o.text.underline || o.text.strikeOut ||
                             o.text.vertical;
    if (textOptions && !o.text.given) return "the text options need --text TEXT";
    if (o.text.fillPosition != 0 && !o.text.outline) return "--fill needs --outline";
#ifndef VEXLOR_HAVE_TEXT
    if (o.text.given) return "this vexlor was built without the text tool (--text)";
#endif
    if (o.sizes.size() > 1 && o.out.find(kSizeField) == std::string::npos)
        return "with several --size, OUT must hold {size} (e.g. wall-{size}.jpg), one file per size";
    if (PictureFormatForName(OutputFor(o.out, o.sizes[0])) == kFormatNone)
        return "OUT must end in .jpg, .jpeg, .bmp or .png";
    return std::string();
}

// A drag as the mouse would make it: press at the frame's top-left pixel,
// move by (dx, dy), release.
void Drag(EditingSession& s, bool right, int32_t dx, int32_t dy) {
    const Point start{s.Frame().left, s.Frame().top};
    if (right)
        s.RightButtonDown(start);
    else
        s.LeftButtonDown(start);
    s.MouseMove(Point{start.x + dx, start.y + dy});
    s.EndDrags();
}

// One wallpaper: the editor's steps for one screen size, from a copy of the
// decoded input. Empty result: written.
std::string MakeWallpaper(const WallpaperOptions& o, const ScreenSize& size, const CPicture& decoded,
                          const CPicture* border, unsigned randomState, const std::string& path) {
    EditingSession session;
    session.ApplyScreenSize(size.width, size.height);
    auto picture = std::make_unique<CPicture>();
    picture->Copy(decoded, true, true, true);
    session.BeginEditing(std::move(picture));
    if (!session.LoadMessage().empty()) return session.LoadMessage();
    PictureSrand(randomState);
    for (const EffectEntry* e : o.effects) {
        // The session keeps whatever an effect leaves, as the window does; a
        // command line must not export a picture an effect failed on.
        std::string failure;
        session.ApplyEffect([&](CPicture& p) {
            p.SetLastError("");
            if (!e->apply(p) && (!p.IsValid() || p.LastError()[0] != '\0')) failure = p.LastError();
        });
        if (!failure.empty()) return std::string("effect ") + e->name + " failed: " + failure;
    }
    if (o.hasZoom) session.SetZoom(o.zoom);
    if (o.moveX || o.moveY) Drag(session, false, o.moveX, o.moveY);
#ifdef VEXLOR_HAVE_TEXT
    if (o.text.given) {
        // 添加文字 confirmed with these settings: the same launch and the same
        // rendering the dialog's 确 定 runs.
        TextOptions options;
        options.text = QString::fromStdString(o.text.text);
        options.face = o.text.hasFace ? QString::fromStdString(o.text.face) : DefaultTextFace();
        options.size = o.text.size;
        options.angle = o.text.angle;
        options.textColor = o.text.colour;
        options.outline = o.text.outline;
        options.fillPosition = o.text.fillPosition;
        options.fillColor = o.text.fillColour;
        options.italic = o.text.italic;
        options.underline = o.text.underline;
        options.strikeOut = o.text.strikeOut;
        options.vertical = o.text.vertical;
        const Point offset(o.text.x, o.text.y);
        session.AddText([&](CPicture& full, const CPicture& framed, const Rect& crop) {
            RenderText(full, crop, offset, static_cast<int>(framed.GetHeight()), options);
            return true;
        });
    }
#endif
    if (border) {
        auto copy = std::make_unique<CPicture>();
        copy->Copy(*border, true, true, true);
        session.SetBorder(std::move(copy));
    }
    if (o.borderX || o.borderY) Drag(session, true, o.borderX, o.borderY);

    const EditingSession::ExportResult r =
        session.ExportWallpaper(path, ExtensionForFormat(PictureFormatForName(path)));
    return r.written ? std::string() : r.message;
}

}  // namespace

std::string WallpaperUsage() {
    return "  vexlor wallpaper IN OUT --size WxH [--size WxH]... [--zoom N] [--move DX,DY]\n"
           "                  [--effect NAME]... [--border ENTRY|NUMBER|FILE.gif|none]\n"
           "                  [--border-move DX,DY] [--text TEXT [--text-at X,Y] [--font FACE]\n"
           "                  [--text-size N] [--angle DEG] [--text-color red|blue|green]\n"
           "                  [--outline [--fill blue|red|green]] [--italic] [--underline]\n"
           "                  [--strike] [--vertical]]\n"
           "      frame IN (- for standard input) for a WxH phone screen (each side 1 to\n"
           "      16384) as the editor does and export the framed area to OUT (.jpg, .jpeg,\n"
           "      .bmp or .png); drags are at most 1000000 pixels; --border takes a decoration list\n"
           "      entry such as \"边框二  240×320\", its resource number, or a GIF file;\n"
           "      \"无装饰\" or none lays no decoration. With --size given more than once,\n"
           "      IN is read once and one file is written per size: OUT must then hold\n"
           "      {size}, which becomes WxH (wall-{size}.jpg gives wall-1080x2400.jpg).\n"
           "      --text writes TEXT into the picture as the text dialog's 确 定 does, after\n"
           "      the effects, zoom and move and before the decoration: --text-at is the\n"
           "      text's offset from the frame's top-left corner in frame pixels, --font\n"
           "      the face (default: the dialog's), --text-size the size (5: 20-pixel\n"
           "      lines), --angle the counter-clockwise angle, --outline hollow letters\n"
           "      filled with --fill, --vertical one character per line\n";
}

int RunWallpaperCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    (void)out;
    WallpaperOptions o;
    const std::string usage = Parse(args, o);
    if (!usage.empty()) {
        err << "vexlor wallpaper: " << usage << "\n";
        return kExitUsage;
    }

    for (const ScreenSize& size : o.sizes)
        if (!CheckOutputFile(OutputFor(o.out, size), err)) return kExitFailure;

    // The decoration is resolved before anything is written.
    std::unique_ptr<CPicture> border;
    if (!o.border.empty()) {
        const BorderListEntry* entry = FindBorderEntry(o.border);
        std::string number = entry ? entry->data : (AllDigits(o.border) ? o.border : std::string());
        if (entry && number.empty()) {
            err << "vexlor wallpaper: '" << o.border << "' is not a built-in decoration\n";
            return kExitUsage;
        }
        if (!number.empty()) {
            const std::vector<uint8_t> bytes = ResourceBytes(std::atoi(number.c_str()), "GifFrame");
            if (bytes.empty()) {
                err << "vexlor wallpaper: there is no built-in decoration " << number << "\n";
                return kExitUsage;
            }
            border = LoadBuiltInBorder(bytes);
            if (!border || !border->IsValid()) {
                err << "vexlor wallpaper: cannot load built-in decoration " << number;
                if (border && border->LastError()[0]) err << ": " << border->LastError();
                err << "\n";
                return kExitFailure;
            }
        } else {
            border = std::make_unique<CPicture>(o.border.c_str(), kFormatGif);
            if (!border->IsValid()) {
                err << "vexlor wallpaper: cannot load " << o.border << (border->LastError()[0] ? ": " : "")
                    << border->LastError() << "\n";
                return kExitFailure;
            }
        }
    }

#ifdef VEXLOR_HAVE_TEXT
    if (o.text.given && !EnsureFontSystem()) {
        err << "vexlor wallpaper: the text tool cannot reach the font system\n";
        return kExitFailure;
    }
#endif
    // The input is decoded once for all the sizes.
    std::unique_ptr<CPicture> decoded = LoadGalleryPicture(InputPath(o.in), EditingSession::ShrinkForEditing);
    if (!decoded->IsValid()) {
        err << "vexlor wallpaper: cannot load " << o.in << (decoded->LastError()[0] ? ": " : "") << decoded->LastError()
            << "\n";
        return kExitFailure;
    }
    // The noise effect draws from the program's one generator; each size
    // starts from the same state, so it gets the noise a run of its own would.
    const unsigned randomState = PictureRandState();
    int code = kExitOk;
    for (const ScreenSize& size : o.sizes) {
        const std::string path = OutputFor(o.out, size);
        const std::string message = MakeWallpaper(o, size, *decoded, border.get(), randomState, path);
        if (!message.empty()) {
            err << "vexlor wallpaper: " << message << "\n";
            code = kExitFailure;
        }
    }
    return code;
}
