#include "cli/WallpaperCommand.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "cli/ApplyCommand.h"
#include "cli/OperationParser.h"
#include "editor/session/Decorations.h"
#include "editor/session/EditingSession.h"
#include "gallery/Thumbnail.h"
#include "image/PictureFileName.h"
#include "posix/PrivateTempFolder.h"
#include "image/effects/EffectRegistry.h"
#include "image/ops/Random.h"
#include "resources/Resources.h"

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
};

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
            if (!value(v) || !ParsePair(v, 'x', size.width, size.height) || size.width < 1 || size.height < 1)
                return "--size needs WxH with two positive numbers, e.g. 176x208";
            o.sizes.push_back(size);
        } else if (a == "--zoom") {
            if (!value(v) || !ParseInt32(v, o.zoom)) return "--zoom needs a whole number";
            o.hasZoom = true;
        } else if (a == "--move") {
            if (!value(v) || !ParsePair(v, ',', o.moveX, o.moveY)) return "--move needs DX,DY";
        } else if (a == "--border") {
            if (!value(v) || v.empty()) return "--border needs a list entry, a resource number or a .gif file";
            // The list's own first entry, or its English name, lays nothing.
            o.border = v == kNoDecoration || v == "none" ? std::string() : v;
        } else if (a == "--border-move") {
            if (!value(v) || !ParsePair(v, ',', o.borderX, o.borderY)) return "--border-move needs DX,DY";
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
    if (o.sizes.size() > 1 && o.out.find(kSizeField) == std::string::npos)
        return "with several --size, OUT must hold {size} (e.g. wall-{size}.jpg), one file per size";
    if (PictureFormatForName(OutputFor(o.out, o.sizes[0])) == kFormatNone)
        return "OUT must end in .jpg, .jpeg, .bmp or .png";
    return std::string();
}

// A drag as the mouse would make it: press at the frame's top-left pixel,
// move by (dx, dy), release.
void Drag(EditingSession& s, bool right, int32_t dx, int32_t dy) {
    const Point start{s.m_rcFrame.left, s.m_rcFrame.top};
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
    PictureSrand(randomState);
    for (const EffectEntry* e : o.effects) session.ApplyEffect(e->apply);
    if (o.hasZoom) session.SetZoom(o.zoom);
    if (o.moveX || o.moveY) Drag(session, false, o.moveX, o.moveY);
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
           "                  [--border-move DX,DY]\n"
           "      frame IN for a WxH phone screen as the editor does and export the framed\n"
           "      area to OUT (.jpg, .jpeg, .bmp or .png); --border takes a decoration list\n"
           "      entry such as \"边框二  240×320\", its resource number, or a GIF file;\n"
           "      \"无装饰\" or none lays no decoration. With --size given more than once,\n"
           "      IN is read once and one file is written per size: OUT must then hold\n"
           "      {size}, which becomes WxH (wall-{size}.jpg gives wall-1080x2400.jpg)\n";
}

int RunWallpaperCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    (void)out;
    WallpaperOptions o;
    const std::string usage = Parse(args, o);
    if (!usage.empty()) {
        err << "vexlor wallpaper: " << usage << "\n";
        return kExitUsage;
    }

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
            border = LoadBuiltInBorder(bytes, PrivateTempFolder());
            if (!border || !border->IsValid()) {
                err << "vexlor wallpaper: cannot load built-in decoration " << number << "\n";
                return kExitFailure;
            }
        } else {
            border = std::make_unique<CPicture>(o.border.c_str(), kFormatGif);
            if (!border->IsValid()) {
                err << "vexlor wallpaper: cannot load " << o.border
                    << (border->LastError()[0] ? ": " : "") << border->LastError() << "\n";
                return kExitFailure;
            }
        }
    }

    // The input is decoded once for all the sizes.
    std::unique_ptr<CPicture> decoded = LoadGalleryPicture(o.in, EditingSession::ShrinkForEditing);
    if (!decoded->IsValid()) {
        err << "vexlor wallpaper: cannot load " << o.in << (decoded->LastError()[0] ? ": " : "")
            << decoded->LastError() << "\n";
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
