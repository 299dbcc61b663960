// SPDX-License-Identifier: MIT
#include "cli/WallpaperCommand.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <ostream>
#include <set>

#include "cli/ApplyCommand.h"
#include "cli/BatchWallpapers.h"
#include "cli/OperationParser.h"
#include "cli/OptionSyntax.h"
#include "gallery/Thumbnail.h"
#include "image/Outcome.h"
#include "image/PictureFileName.h"
#include "image/PictureLimit.h"
#include "image/effects/EffectRegistry.h"
#include "image/ops/Random.h"
#include "posix/PrivateTempFolder.h"
#include "resources/Resources.h"
#include "session/Decorations.h"
#include "session/EditingSession.h"
#include "session/ScreenSizes.h"
#include "text/TextColours.h"
#include "text/TextOptions.h"
#ifdef VEXLOR_HAVE_TEXT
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
    std::string format;  // of OUT - (standard output): jpg, bmp or png
    std::vector<ScreenSize> sizes;
    bool center = false;  // centred under the frame before the zoom and move
    bool hasZoom = false;
    int32_t zoom = 100;
    int32_t moveX = 0, moveY = 0;
    std::string border;
    int32_t borderX = 0, borderY = 0;
    std::vector<const EffectEntry*> effects;
    // The text step, straight into what the text dialog's controls would hold.
    bool textGiven = false;
    TextOptions text;
    bool hasFace = false;
    int32_t textX = 0, textY = 0;  // the text box's offset from the preview's corner
};

bool ParseTextColour(const std::string& v, uint32_t& colour) {
    const int at = FindColourEntry(kTextColourList, v);
    if (at < 0) return false;
    colour = kTextColourList[at].colorRef;
    return true;
}
bool ParseFill(const std::string& v, int& position, uint32_t& colour) {
    position = FindColourEntry(kFillColourList, v);
    if (position < 0) return false;
    colour = kFillColourList[position].colorRef;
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

// The options that take a value.
const std::set<std::string> kValueOptions = {"--size",   "--zoom",       "--move", "--border",    "--border-move",
                                             "--text",   "--text-at",    "--font", "--text-size", "--angle",
                                             "--effect", "--text-color", "--fill", "--format"};

// The text dialog's settings, straight into TextOptions. False when `a` is
// no text option; `error` says what is wrong with one that is.
template <class Value>
bool TakeTextOption(const std::string& a, Value& value, WallpaperOptions& o, std::string& error) {
    std::string v;
    if (a == "--text") {
        // The dialog writes nothing for an empty field.
        if (!value(o.text.text) || o.text.text.empty()) error = "--text needs a text that is not empty";
        o.textGiven = true;
    } else if (a == "--text-at") {
        if (!value(v) || !ParseDrag(v, o.textX, o.textY))
            error = "--text-at needs X,Y, each from -" + std::to_string(kMaxDrag) + " to " + std::to_string(kMaxDrag);
    } else if (a == "--font") {
        if (!value(o.text.face)) error = "--font needs a face name";
        o.hasFace = true;
    } else if (a == "--text-size") {
        // What the dialog's size box can hold: two digits.
        if (!value(v) || !ParseInt32(v, o.text.size) || o.text.size < 0 || o.text.size > 99)
            error = "--text-size needs a number from 0 to 99";
    } else if (a == "--angle") {
        // What the dialog's angle field can hold: three digits.
        if (!value(v) || !ParseInt32(v, o.text.angle) || o.text.angle < 0 || o.text.angle > 999)
            error = "--angle needs a number of degrees from 0 to 999";
    } else if (a == "--text-color") {
        if (!value(v) || !ParseTextColour(v, o.text.textColor)) error = "--text-color needs red, blue or green";
    } else if (a == "--fill") {
        if (!value(v) || !ParseFill(v, o.text.fillPosition, o.text.fillColor))
            error = "--fill needs blue, red, green or none";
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
    } else {
        return false;
    }
    return true;
}

// What the options say together: IN and OUT, a size, text options only
// with a text, --format only for standard output. Empty result: fine.
std::string CheckOptions(const std::vector<std::string>& positional, WallpaperOptions& o) {
    if (positional.size() != 2) return "wallpaper needs IN and OUT";
    o.in = positional[0];
    o.out = positional[1];
    if (o.sizes.empty()) return "wallpaper needs --size WxH";
    const TextOptions t;
    const bool textOptions = o.textX || o.textY || o.hasFace || o.text.size != t.size || o.text.angle != t.angle ||
                             o.text.textColor != t.textColor || o.text.outline || o.text.fillPosition != 0 ||
                             o.text.italic || o.text.underline || o.text.strikeOut || o.text.vertical;
    if (textOptions && !o.textGiven) return "the text options need --text TEXT";
    if (o.text.fillPosition != 0 && !o.text.outline) return "--fill needs --outline";
#ifndef VEXLOR_HAVE_TEXT
    if (o.textGiven) return "this vexlor was built without the text tool (--text)";
#endif
    if (o.out == "-") {
        if (o.sizes.size() > 1) return "OUT - (standard output) takes one --size";
        if (o.format != "jpg" && o.format != "jpeg" && o.format != "bmp" && o.format != "png")
            return "writing to standard output (OUT -) needs --format jpg, bmp or png";
        return std::string();
    }
    if (!o.format.empty()) return "--format is for OUT - (standard output); a file's name ends in its own format";
    if (o.sizes.size() > 1 && o.out.find(kSizeField) == std::string::npos)
        return "with several --size, OUT must hold {size} (e.g. wall-{size}.jpg), one file per size";
    if (PictureFormatForName(OutputFor(o.out, o.sizes[0])) == kFormatNone)
        return "OUT must end in .jpg, .jpeg, .bmp or .png";
    return std::string();
}

// What the options say together: IN and OUT, a size, text options only
// with a text. Empty result: fine.
// Parses everything before any file is touched. Empty result: fine.
std::string Parse(const std::vector<std::string>& given, WallpaperOptions& o) {
    const CommandWords words = SplitCommandWords(given, kValueOptions);
    const std::vector<std::string>& args = words.options;
    std::vector<std::string> positional;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& v) {
            if (i + 1 >= args.size()) return false;
            v = args[++i];
            return true;
        };
        std::string v, error;
        if (a == "--size") {
            ScreenSize size;
            if (!value(v) || !ParsePair(v, 'x', size.width, size.height) || !IsScreenSize(size.width, size.height))
                return "--size needs WxH with each side from 1 to " + std::to_string(kMaxScreenSide) + ", e.g. 176x208";
            o.sizes.push_back(size);
        } else if (a == "--center") {
            o.center = true;
        } else if (a == "--zoom") {
            if (!value(v) || !ParseInt32(v, o.zoom)) return "--zoom needs a whole number";
            o.hasZoom = true;
        } else if (a == "--move") {
            if (!value(v) || !ParseDrag(v, o.moveX, o.moveY))
                return "--move needs DX,DY, each from -" + std::to_string(kMaxDrag) + " to " + std::to_string(kMaxDrag);
        } else if (a == "--border") {
            if (!value(v) || v.empty())
                return "--border needs a list entry, a border style, a resource number or a .gif file";
            // The list's own first entry, or its English name, lays nothing.
            o.border = v == kNoDecoration || v == "none" ? std::string() : v;
        } else if (a == "--border-move") {
            if (!value(v) || !ParseDrag(v, o.borderX, o.borderY))
                return "--border-move needs DX,DY, each from -" + std::to_string(kMaxDrag) + " to " +
                       std::to_string(kMaxDrag);
        } else if (TakeTextOption(a, value, o, error)) {
            if (!error.empty()) return error;
        } else if (a == "--format") {
            if (!value(o.format)) return "--format needs jpg, bmp or png";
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
    positional.insert(positional.end(), words.operands.begin(), words.operands.end());
    return CheckOptions(positional, o);
}

#ifdef VEXLOR_HAVE_TEXT
// The dialog's settings for the text step: the options, in the face the
// dialog selects when none is named.
TextOptions DialogTextOptions(const WallpaperOptions& o) {
    TextOptions options = o.text;
    if (!o.hasFace) options.face = DefaultTextFaceName();
    return options;
}

// The text's size and place count in pixels of the frame as the editor's
// window draws it, whatever the screen size: text that would show nowhere in
// that frame would be written nowhere, and is refused instead. Empty: every
// size shows some of it.
std::string TextThatCannotLand(const WallpaperOptions& o) {
    const TextOptions options = DialogTextOptions(o);
    const EditingSession layout;
    for (const ScreenSize& size : o.sizes) {
        const Rect frame = layout.ComputeFrameRect(size.width, size.height);
        if (TextShowsInPreview(frame.Width(), frame.Height(), Point(o.textX, o.textY), options)) continue;
        return "--text would not show in the " + std::to_string(size.width) + "x" + std::to_string(size.height) +
               " frame, which the window draws " + std::to_string(frame.Width()) + "x" +
               std::to_string(frame.Height()) +
               " pixels large (--text-at and --text-size count those pixels): " + "nothing of it would be written";
    }
    return std::string();
}
#endif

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

// One wallpaper: the editor's steps for one screen size, from the decoded
// input, which the session only reads. Empty result: written.
std::string MakeWallpaper(const WallpaperOptions& o, const ScreenSize& size, std::shared_ptr<const CPicture> decoded,
                          const CPicture* border, unsigned randomState, const std::string& path) {
    EditingSession session;
    session.ApplyScreenSize(size.width, size.height);
    session.BeginEditing(std::move(decoded));
    if (!session.LoadMessage().empty()) return session.LoadMessage();
    PictureSrand(randomState);
    for (const EffectEntry* e : o.effects) {
        // The session keeps whatever an effect leaves, as the window does; a
        // command line must not export a picture an effect failed on.
        Outcome outcome;
        session.ApplyEffect([&](CPicture& p) { outcome = RunPictureOperation(p, e->apply); });
        if (outcome.IsFailed()) return std::string("effect ") + e->name + " failed: " + outcome.message;
    }
    // Home (or a double-click in the frame), as in the window.
    if (o.center) session.CenterPicture();
    if (o.hasZoom) session.SetZoom(o.zoom);
    if (o.moveX || o.moveY) Drag(session, false, o.moveX, o.moveY);
#ifdef VEXLOR_HAVE_TEXT
    if (o.textGiven) {
        // 添加文字 confirmed with these settings: the same launch and the same
        // rendering the dialog's 确 定 runs.
        const TextOptions options = DialogTextOptions(o);
        const Point offset(o.textX, o.textY);
        session.AddText([&](CPicture& full, const CPicture& framed, const Rect& crop) {
            RenderText(full, crop, offset, static_cast<int>(framed.GetHeight()), options);
            return true;
        });
    }
#endif
    if (border) {
        auto copy = std::make_unique<CPicture>();
        copy->Copy(*border, true, true);
        session.SetBorder(std::move(copy));
    }
    if (o.borderX || o.borderY) Drag(session, true, o.borderX, o.borderY);

    const EditingSession::ExportResult r =
        session.ExportWallpaper(path, ExtensionForFormat(PictureFormatForName(path)));
    return r.written ? std::string() : r.message.Text();
}

}  // namespace

const std::set<std::string>& WallpaperValueOptions() { return kValueOptions; }

std::string WallpaperArgumentsError(const std::vector<std::string>& args) {
    WallpaperOptions o;
    return Parse(args, o);
}

std::string WallpaperUsage() {
    return "  vexlor wallpaper IN OUT --size WxH [--size WxH]... [--center] [--zoom N] [--move DX,DY]\n"
           "                  [--effect NAME]... [--border ENTRY|NUMBER|FILE.gif|none]\n"
           "                  [--border-move DX,DY] [--text TEXT [--text-at X,Y] [--font FACE]\n"
           "                  [--text-size N] [--angle DEG] [--text-color red|blue|green]\n"
           "                  [--outline [--fill blue|red|green]] [--italic] [--underline]\n"
           "                  [--strike] [--vertical]]\n"
           "      frame IN (- for standard input) for a WxH phone screen (each side 1 to\n"
           "      16384) as the editor does and export the framed area to OUT (.jpg, .jpeg,\n"
           "      .bmp or .png); drags are at most 1000000 pixels; --border takes a decoration list\n"
           "      entry such as \"边框二  240×320\" (or \"边框二  1080×2400\", drawn at that size),\n"
           "      a border style alone such as 边框二 (laid at each --size: built in at the\n"
           "      seventeen preset sizes, drawn at any other), its resource number, or a GIF\n"
           "      file; \"无装饰\" or none lays no decoration; --border list prints the list's\n"
           "      entries and the five styles. With --size given more than once,\n"
           "      IN is read once and one file is written per size: OUT must then hold\n"
           "      {size}, which becomes WxH (wall-{size}.jpg gives wall-1080x2400.jpg).\n"
           "      --text writes TEXT into the picture as the text dialog's 确 定 does, after\n"
           "      the effects, zoom and move and before the decoration: --text-at is the\n"
           "      text's offset from the frame's top-left corner in frame pixels, --font\n"
           "      the face (default: the dialog's), --text-size the size (5: 20-pixel\n"
           "      lines), --angle the counter-clockwise angle, --outline hollow letters\n"
           "      filled with --fill, --vertical one character per line. --center centres\n"
           "      the picture under the frame (the window's Home key) before the zoom and move.\n"
           "      An option's value may follow an equals sign (--size=240x320); -- ends\n"
           "      the options, so that IN or OUT may start with -. OUT - writes to\n"
           "      standard output in the format --format jpg|bmp|png names (one --size).\n"
           "  vexlor wallpaper IN... --out PATTERN --size WxH [--size WxH]... [the options above]\n"
           "                  [--recursive] [--jobs N] [--skip-existing] [--shard K/N] [--quiet]\n"
           "      the same for many photos: each IN is a picture or a folder (the pictures\n"
           "      the editor lists there, in its name order; its sub-folders too with\n"
           "      --recursive), and each photo's files are the ones a run of its own\n"
           "      writes. PATTERN holds {name}, the photo's file name without its\n"
           "      extension, and with several sizes {size} (walls/{name}-{size}.jpg); its\n"
           "      folders are made. Two photos for one file, or a file that is one of the\n"
           "      photos, are refused first.\n"
           "      --jobs runs N workers on N cores (default: one per core), each reading\n"
           "      its photo once for all sizes; --skip-existing leaves the files there;\n"
           "      --shard K/N takes only the K-th of N slices of the sorted photos, for\n"
           "      several machines; --quiet drops the progress lines. A photo that fails\n"
           "      is named with its reason and the others go on (exit status 1).\n";
}

int RunWallpaperCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    if (args == std::vector<std::string>{"--border", "list"}) {
        // What --border takes by name: the decoration list's entries but the
        // one for a GIF of one's own, which is given as its file instead.
        for (const BorderListEntry& entry : BorderList())
            if (entry.text != kCustomDecoration) out << entry.text << "\n";
        // And the styles by name alone, laid at each --size.
        for (const char* style : kBorderStyles) out << style << "\n";
        return kExitOk;
    }
    // --out names the outputs of several inputs: the batch, which runs this
    // very command for each of them.
    if (IsWallpaperBatch(args)) return RunWallpaperBatch(args, err);
    WallpaperOptions o;
    const std::string usage = Parse(args, o);
    if (!usage.empty()) {
        err << "vexlor wallpaper: " << usage << "\n" << kTryHelp << "\n";
        return kExitUsage;
    }
#ifdef VEXLOR_HAVE_TEXT
    if (o.textGiven) {
        if (!EnsureFontSystem()) {
            err << "vexlor wallpaper: the text tool cannot reach the font system\n";
            return kExitFailure;
        }
        // The dialog lists only installed faces; a name the font system would
        // silently replace by another face is a mistake on the command line.
        if (o.hasFace && !IsInstalledFaceName(o.text.face)) {
            err << "vexlor wallpaper: there is no font face '" << o.text.face
                << "'; `fc-list :lang=zh family` lists the faces that can write Chinese\n";
            return kExitUsage;
        }
        const std::string refused = TextThatCannotLand(o);
        if (!refused.empty()) {
            err << "vexlor wallpaper: " << refused << "\n";
            return kExitUsage;
        }
    }
#endif

    const bool toStandardOutput = o.out == "-";
    if (!toStandardOutput)
        for (const ScreenSize& size : o.sizes)
            if (!CheckOutputFile("vexlor wallpaper", OutputFor(o.out, size), err)) return kExitFailure;

    // The decoration is resolved before anything is written: one picture for
    // every size, or a border style named without a size, laid at each size
    // (built in at a preset size, drawn at any other).
    std::unique_ptr<CPicture> border;
    const int borderStyle = BorderStyleNamed(o.border);
    const std::optional<BorderListEntry> drawnStyle =
        FindBorderEntry(o.border) ? std::nullopt : ParseBorderStyleText(o.border);
    if (borderStyle >= 0) {
        for (const ScreenSize& size : o.sizes) {
            CPicture probe;
            if (CheckPictureLimit(probe, size.width, size.height, decoration::BorderStyleBits(borderStyle), false))
                continue;
            err << "vexlor wallpaper: cannot draw " << o.border << " at " << size.width << "x" << size.height << ": "
                << probe.LastError() << "\n";
            return kExitFailure;
        }
    } else if (drawnStyle) {
        // "边框二  1080×2400": the list's entry at a size without a built-in picture.
        border = BorderStylePicture(*drawnStyle);
        if (!border->IsValid()) {
            err << "vexlor wallpaper: cannot draw " << o.border << ": " << border->LastError() << "\n";
            return kExitFailure;
        }
    } else if (!o.border.empty()) {
        const BorderListEntry* entry = FindBorderEntry(o.border);
        std::string number = entry ? entry->data : (AllDigits(o.border) ? o.border : std::string());
        if (entry && number.empty()) {
            err << "vexlor wallpaper: '" << o.border << "' is not a built-in decoration\n" << kTryHelp << "\n";
            return kExitUsage;
        }
        if (!number.empty()) {
            const std::vector<uint8_t> bytes = ResourceBytes(std::atoi(number.c_str()), "GifFrame");
            if (bytes.empty()) {
                err << "vexlor wallpaper: there is no built-in decoration " << number << "\n" << kTryHelp << "\n";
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

    // The decoration for one size: the one picture, or the style at that
    // size. Null with `message` set when the style cannot be drawn.
    const auto borderFor = [&](const ScreenSize& size, std::unique_ptr<CPicture>& atSize,
                               std::string& message) -> const CPicture* {
        if (borderStyle < 0) return border.get();
        atSize = BorderStylePicture(BorderStyleEntry(borderStyle, size.width, size.height));
        if (atSize->IsValid()) return atSize.get();
        message = "cannot draw " + o.border + ": " + atSize->LastError();
        return nullptr;
    };

    // The input is decoded once for all the sizes.
    // Sizes framed at the photo's detail need the whole photo; the others
    // are served by the picture shrunk while decoding, or by the one shrunk
    // below from the whole photo, which gives the same pixels.
    bool anyDetail = false, anyOneToOne = false;
    for (const ScreenSize& size : o.sizes) {
        const bool detail = EditingSession::FramesAtPhotoDetail(size.width, size.height);
        anyDetail |= detail;
        anyOneToOne |= !detail;
    }
    std::unique_ptr<CPicture> loaded =
        LoadGalleryPicture(InputPath(o.in), anyDetail ? nullptr : EditingSession::ShrinkForEditing);
    if (!loaded->IsValid()) {
        err << "vexlor wallpaper: cannot load " << o.in << (loaded->LastError()[0] ? ": " : "") << loaded->LastError()
            << "\n";
        return kExitFailure;
    }
    // Every size is checked before any file is written: one that cannot be
    // made is named with its reason, and nothing is written.
    bool refused = false;
    {
        const EditingSession check;
        for (const ScreenSize& size : o.sizes) {
            const std::string reason = check.FrameRefusal(*loaded, size.width, size.height);
            if (reason.empty()) continue;
            err << "vexlor wallpaper: " << size.width << "x" << size.height << ": " << reason << "\n";
            refused = true;
        }
    }
    if (refused) {
        err << "vexlor wallpaper: nothing was written\n";
        return kExitFailure;
    }
    // Made once for all of those sizes: handed the whole photo, each
    // session would copy it to shrink it.
    std::shared_ptr<const CPicture> shrunk;
    int32_t shrunkWidth = 0, shrunkHeight = 0;
    if (anyDetail && anyOneToOne &&
        EditingSession::ShrinkForEditing(loaded->GetWidth(), loaded->GetHeight(), shrunkWidth, shrunkHeight)) {
        auto made = std::make_shared<CPicture>();
        if (loaded->Resample(shrunkWidth, shrunkHeight, ResampleMode::kNearest, made.get())) shrunk = std::move(made);
    }
    std::shared_ptr<const CPicture> decoded = std::move(loaded);
    if (!shrunk) shrunk = decoded;
    // The picture each size starts from; the whole photo goes with the last
    // size that needs it, so that its session frees it once it has made
    // its working picture.
    size_t lastDetail = o.sizes.size();
    for (size_t i = 0; i < o.sizes.size(); ++i)
        if (EditingSession::FramesAtPhotoDetail(o.sizes[i].width, o.sizes[i].height)) lastDetail = i;
    const auto pictureFor = [&](size_t i) -> std::shared_ptr<const CPicture> {
        if (!EditingSession::FramesAtPhotoDetail(o.sizes[i].width, o.sizes[i].height)) return shrunk;
        return i == lastDetail ? std::move(decoded) : decoded;
    };
    // The noise effect draws from the program's one generator; each size
    // starts from the same state, so it gets the noise a run of its own would.
    const unsigned randomState = PictureRandState();
    if (toStandardOutput) {
        // The session exports to a file of its own in our private folder,
        // whose bytes then go out whole.
        const std::string folder = PrivateTempFolder();
        std::string path = folder + "/wallpaper-XXXXXX." + o.format;
        const int fd = folder.empty() ? -1 : ::mkstemps(path.data(), static_cast<int>(o.format.size()) + 1);
        if (fd < 0) {
            err << "vexlor wallpaper: cannot make a temporary file for standard output: " << std::strerror(errno)
                << "\n";
            return kExitFailure;
        }
        ::close(fd);
        std::unique_ptr<CPicture> styled;
        std::string message;
        const CPicture* sized = borderFor(o.sizes[0], styled, message);
        if (message.empty()) message = MakeWallpaper(o, o.sizes[0], pictureFor(0), sized, randomState, path);
        std::vector<char> bytes;
        if (message.empty()) {
            std::ifstream file(path, std::ios::binary);
            bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        }
        ::unlink(path.c_str());
        if (!message.empty()) {
            err << "vexlor wallpaper: cannot make the wallpaper for standard output from '" << o.in << "': " << message
                << "\n";
            return kExitFailure;
        }
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out) {
            err << "vexlor wallpaper: cannot write standard output\n";
            return kExitFailure;
        }
        return kExitOk;
    }
    std::vector<std::string> written;
    for (size_t i = 0; i < o.sizes.size(); ++i) {
        const ScreenSize& size = o.sizes[i];
        const std::string path = OutputFor(o.out, size);
        std::unique_ptr<CPicture> styled;
        std::string message;
        const CPicture* sized = borderFor(size, styled, message);
        if (message.empty()) message = MakeWallpaper(o, size, pictureFor(i), sized, randomState, path);
        if (message.empty()) {
            written.push_back(path);
            continue;
        }
        // The files before it stay (each is whole); the user learns which.
        err << "vexlor wallpaper: cannot write '" << path << "': " << message << "\n";
        if (written.empty()) {
            err << "vexlor wallpaper: no file was written\n";
        } else {
            err << "vexlor wallpaper: already written:";
            for (const std::string& done : written) err << " '" << done << "'";
            err << "\n";
        }
        return kExitFailure;
    }
    return kExitOk;
}
