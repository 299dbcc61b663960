#include "cli/WallpaperCommand.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <ostream>

#include "cli/ApplyCommand.h"
#include "cli/OperationParser.h"
#include "editor/session/Decorations.h"
#include "editor/session/EditingSession.h"
#include "image/effects/EffectRegistry.h"
#include "resources/Resources.h"

namespace {

struct WallpaperOptions {
    std::string in, out;
    int32_t width = 0, height = 0;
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

// A phone screen is far below this; beyond it the export alone would cost
// gigabytes.
constexpr int32_t kMaxScreenSide = 16384;
// A drag longer than this leaves any picture the editor can hold far off the
// frame; the bound keeps every step of the drag arithmetic in range.
constexpr int32_t kMaxDrag = 1000000;

bool ParseDrag(const std::string& text, int32_t& dx, int32_t& dy) {
    return ParsePair(text, ',', dx, dy) && dx >= -kMaxDrag && dx <= kMaxDrag && dy >= -kMaxDrag &&
           dy <= kMaxDrag;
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
            if (!value(v) || !ParsePair(v, 'x', o.width, o.height) || o.width < 1 || o.height < 1 ||
                o.width > kMaxScreenSide || o.height > kMaxScreenSide)
                return "--size needs WxH with each side from 1 to " + std::to_string(kMaxScreenSide) +
                       ", e.g. 176x208";
        } else if (a == "--zoom") {
            if (!value(v) || !ParseInt32(v, o.zoom)) return "--zoom needs a whole number";
            o.hasZoom = true;
        } else if (a == "--move") {
            if (!value(v) || !ParseDrag(v, o.moveX, o.moveY))
                return "--move needs DX,DY, each from -" + std::to_string(kMaxDrag) + " to " + std::to_string(kMaxDrag);
        } else if (a == "--border") {
            if (!value(v) || v.empty()) return "--border needs a list entry, a resource number or a .gif file";
            o.border = v;
        } else if (a == "--border-move") {
            if (!value(v) || !ParseDrag(v, o.borderX, o.borderY))
                return "--border-move needs DX,DY, each from -" + std::to_string(kMaxDrag) + " to " +
                       std::to_string(kMaxDrag);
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
    if (o.width == 0) return "wallpaper needs --size WxH";
    if (OutputTypeForPath(o.out) == 0) return "OUT must end in .jpg, .jpeg or .bmp";
    return std::string();
}

// A drag as the mouse would make it: press at the frame's top-left pixel,
// move by (dx, dy), release.
void Drag(EditingSession& s, bool right, int32_t dx, int32_t dy) {
    const PicPoint start{s.m_rcFrame.left, s.m_rcFrame.top};
    if (right)
        s.RightButtonDown(start);
    else
        s.LeftButtonDown(start);
    s.MouseMove(PicPoint{start.x + dx, start.y + dy});
    s.EndDrags();
}

}  // namespace

std::string WallpaperUsage() {
    return "  vexlor wallpaper IN OUT --size WxH [--zoom N] [--move DX,DY] [--effect NAME]...\n"
           "                  [--border ENTRY|NUMBER|FILE.gif] [--border-move DX,DY]\n"
           "      frame IN (- for standard input) for a WxH phone screen (each side 1 to\n"
           "      16384) as the editor does and export the framed area to OUT (.jpg, .jpeg\n"
           "      or .bmp); --border takes a decoration list entry such as \"边框二  240×320\",\n"
           "      its resource number, or a GIF file; drags are at most 1000000 pixels\n";
}

int RunWallpaperCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    (void)out;
    WallpaperOptions o;
    const std::string usage = Parse(args, o);
    if (!usage.empty()) {
        err << "vexlor wallpaper: " << usage << "\n";
        return kExitUsage;
    }

    if (!CheckOutputFile(o.out, err)) return kExitFailure;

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
                err << "vexlor wallpaper: cannot load " << o.border
                    << (border->LastError()[0] ? ": " : "") << border->LastError() << "\n";
                return kExitFailure;
            }
        }
    }

    EditingSession session;
    session.ApplyScreenSize(o.width, o.height);
    session.LoadPicture(InputPath(o.in));
    if (!session.m_pLoaded || !session.m_pLoaded->IsValid()) {
        const char* why = !session.LoadMessage().empty() ? session.LoadMessage().c_str()
                          : session.m_pLoaded                ? session.m_pLoaded->LastError()
                                                             : "";
        err << "vexlor wallpaper: cannot load " << o.in << (why[0] ? ": " : "") << why << "\n";
        return kExitFailure;
    }
    for (const EffectEntry* e : o.effects) {
        // The session keeps whatever an effect leaves, as the window does; a
        // command line must not export a picture an effect failed on.
        std::string failure;
        session.ApplyEffect([&](CPicture& p) {
            p.SetLastError("");
            if (!e->apply(p) && (!p.IsValid() || p.LastError()[0] != '\0')) failure = p.LastError();
        });
        if (!failure.empty()) {
            err << "vexlor wallpaper: effect " << e->name << " failed: " << failure << "\n";
            return kExitFailure;
        }
    }
    if (o.hasZoom) session.SetZoom(o.zoom);
    if (o.moveX || o.moveY) Drag(session, false, o.moveX, o.moveY);
    if (border) session.SetBorder(std::move(border));
    if (o.borderX || o.borderY) Drag(session, true, o.borderX, o.borderY);

    const std::string ext = OutputTypeForPath(o.out) == kFormatBmp ? "bmp" : "jpg";
    const EditingSession::ExportResult r = session.ExportWallpaper(o.out, ext);
    if (!r.written) {
        err << "vexlor wallpaper: " << r.message << "\n";
        return kExitFailure;
    }
    return kExitOk;
}
