// SPDX-License-Identifier: MIT
// Draws the built-in decorations (five border styles in seventeen screen
// sizes and three ornaments) and writes them as res/decorations/<number>.gif.
//
//   make_decorations [OUTDIR]                      write the 88 pictures (default res/decorations)
//   make_decorations --preview PHOTO DECODIR OUTDIR
//                                                  lay every decoration over PHOTO (BMP files)
//   make_decorations --sheet PHOTO DECODIR OUT.bmp the five styles and the ornaments at 240 x 320
//
// The drawing itself is the picture library's (src/image/decorations), which
// draws the border styles at any other size for the editor and the command
// line too.
#include <cstdio>
#include <cstring>
#include <string>

#include "image/ByteStream.h"
#include "image/Picture.h"
#include "image/codecs/GifWriter.h"
#include "image/decorations/BorderStyles.h"
#include "image/decorations/DecorationPicture.h"
#include "image/decorations/OrnamentArt.h"
#include "session/Decorations.h"

namespace {

// Writes the picture as a GIF, then loads the file again and compares it with the one in memory,
// so a codec fault stops the run instead of leaving a damaged decoration behind. Pixels are
// compared as palette indices, not as colours.
bool WriteChecked(CPicture& pic, const std::string& path) {
    {
        // The inner block ends the stream's life before the file is opened again for reading.
        // Close is part of the test below, so an error that shows only when the file is closed
        // also counts as a failed write.
        CFileStream out;
        if (!out.Open(path.c_str(), "wb")) {
            std::fprintf(stderr, "cannot create %s\n", path.c_str());
            return false;
        }
        if (!WriteGif(out, pic) || !out.Close()) {
            std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), pic.LastError());
            return false;
        }
    }
    CPicture back;
    // The load is tested first, so nothing is asked of a picture that failed to load. The sizes
    // must agree before the pixel loop, which takes its bounds from pic and reads back at the same
    // positions.
    if (!back.Load(path.c_str(), kFormatGif) || back.GetWidth() != pic.GetWidth() ||
        back.GetHeight() != pic.GetHeight() || back.GetBpp() != pic.GetBpp() ||
        back.TransparentIndex() != pic.TransparentIndex()) {
        std::fprintf(stderr, "%s does not read back as written\n", path.c_str());
        return false;
    }
    for (uint32_t y = 0; y < pic.GetHeight(); ++y)
        for (uint32_t x = 0; x < pic.GetWidth(); ++x)
            if (back.GetPixelIndex(x, y) != pic.GetPixelIndex(x, y)) {
                std::fprintf(stderr, "%s: pixel (%u, %u) differs after reading back\n", path.c_str(), x, y);
                return false;
            }
    return true;
}

using Drawing = void (*)(decoration::Canvas&);
// Same order as kOrnaments: WriteAll draws entry i at the size of kOrnaments[i] and saves it under
// that number, so reordering one table alone would put drawings under the wrong numbers.
const Drawing kOrnamentDrawings[3] = {decoration::DrawRibbon, decoration::DrawHearts, decoration::DrawSpray};

// Returns the exit code of the program. The first failure ends the run with 1, and files written
// before it stay on disk.
int WriteAll(const std::string& dir) {
    int written = 0;
    for (int style = 0; style < kBorderStyleCount; ++style)
        for (int size = 0; size < kBorderSizeCount; ++size) {
            std::unique_ptr<CPicture> pic =
                DrawBorderPicture(style, kBorderSizes[size].width, kBorderSizes[size].height);
            if (!pic->IsValid()) {
                std::fprintf(stderr, "cannot draw style %d at %s: %s\n", style + 1, kBorderSizes[size].text,
                             pic->LastError());
                return 1;
            }
            // Preview and Sheet find the borders through the same BuiltInBorderNumber, so file
            // names and readers agree.
            if (!WriteChecked(*pic, dir + "/" + std::to_string(BuiltInBorderNumber(style, size)) + ".gif")) return 1;
            ++written;
        }
    for (int i = 0; i < 3; ++i) {
        CPicture pic;
        if (!decoration::DrawPicture(kOrnaments[i].width, kOrnaments[i].height, 8, kOrnamentDrawings[i], pic)) return 1;
        if (!WriteChecked(pic, dir + "/" + std::to_string(kOrnaments[i].number) + ".gif")) return 1;
        ++written;
    }
    std::printf("%d decorations written to %s\n", written, dir.c_str());
    return 0;
}

// ---- looking at them over a photograph ------------------------------------------

// The photo cut to the screen's proportions around its middle and shrunk to it.
bool PhotoAt(const CPicture& photo, int w, int h, CPicture& out) {
    // Works on a copy because the callers use the same photo again for the next decoration.
    out.Copy(photo);
    const double pw = photo.GetWidth(), ph = photo.GetHeight();
    // Tries the full width first and falls back to the full height if that needs more rows than
    // the photo has. For 1600 x 1200 cut to 240 x 320, ch would be 2133, so ch becomes 1200 and cw
    // 900; left is 350, top is 0, and columns 350 to 1250 are kept. Rounding down keeps the box
    // inside the photo.
    double cw = pw, ch = pw * h / w;
    if (ch > ph) ch = ph, cw = ph * w / h;
    const int left = static_cast<int>((pw - cw) / 2), top = static_cast<int>((ph - ch) / 2);
    out.Crop(left, top, left + static_cast<int>(cw), top + static_cast<int>(ch));
    return out.Resample(w, h, ResampleMode::kBilinear);
}

// The decoration is read before the photo is copied and resampled, so a missing file fails early
// with its name in the message. The content of out is replaced.
bool Composite(const CPicture& photo, const std::string& decoration, int w, int h, CPicture& out) {
    CPicture border(decoration.c_str(), kFormatGif);
    if (!border.IsValid()) {
        std::fprintf(stderr, "cannot read %s\n", decoration.c_str());
        return false;
    }
    if (!PhotoAt(photo, w, h, out)) return false;
    out.Mix(border, MixMode::kPaste, 0, 0, false);
    return true;
}

// Here top counts down from the sheet's upper edge, while pixel rows count up from the bottom,
// hence the reversal. With a sheet 664 high, a picture 320 high and top 8, row 0 lands on 336 and
// row 319 on 655, leaving rows 656 to 663 as the gap above. The picture must fit, as no bounds are
// tested here.
void Paste(CPicture& sheet, const CPicture& pic, int left, int top) {
    for (uint32_t y = 0; y < pic.GetHeight(); ++y)
        for (uint32_t x = 0; x < pic.GetWidth(); ++x)
            sheet.SetPixelColor(left + x, sheet.GetHeight() - 1 - (top + pic.GetHeight() - 1 - y),
                                pic.GetPixelColor(x, y, false));
}

int Preview(const std::string& photoPath, const std::string& decoDir, const std::string& outDir) {
    CPicture photo(photoPath.c_str(), kFormatJpeg);
    // The comma expression prints the message and then yields 1 as the exit code.
    if (!photo.IsValid()) return std::fprintf(stderr, "cannot read %s\n", photoPath.c_str()), 1;
    for (int style = 0; style < 5; ++style)
        for (int size = 0; size < 17; ++size) {
            const int number = BuiltInBorderNumber(style, size);
            CPicture out;
            if (!Composite(photo, decoDir + "/" + std::to_string(number) + ".gif", kBorderSizes[size].width,
                           kBorderSizes[size].height, out))
                return 1;
            out.Save((outDir + "/" + std::to_string(number) + ".bmp").c_str(), kFormatBmp);
        }
    for (const Ornament& o : kOrnaments) {
        CPicture out;
        // Ornaments have sizes of their own that match no screen, so each is shown on a 240 x 320
        // one.
        if (!Composite(photo, decoDir + "/" + std::to_string(o.number) + ".gif", 240, 320, out)) return 1;
        out.Save((outDir + "/" + std::to_string(o.number) + ".bmp").c_str(), kFormatBmp);
    }
    return 0;
}

// Six panels at 240 x 320: the five styles, then the photo with all three
// ornaments (the large spray in the lower left, the hearts and the ribbon
// moved up the way a right-button drag would).
int Sheet(const std::string& photoPath, const std::string& decoDir, const std::string& outPath) {
    CPicture photo(photoPath.c_str(), kFormatJpeg);
    if (!photo.IsValid()) return std::fprintf(stderr, "cannot read %s\n", photoPath.c_str()), 1;
    const int w = 240, h = 320, gap = 8, cols = 3, rows = 2;
    CPicture sheet;
    // Gaps run around and between the panels: 3 * 240 + 4 * 8 = 752 wide and 2 * 320 + 3 * 8 = 664
    // high.
    sheet.Create(cols * w + (cols + 1) * gap, rows * h + (rows + 1) * gap, 24);
    for (uint32_t y = 0; y < sheet.GetHeight(); ++y)
        for (uint32_t x = 0; x < sheet.GetWidth(); ++x) sheet.SetPixelColor(x, y, MakeColor(80, 80, 80));
    for (int panel = 0; panel < 6; ++panel) {
        CPicture out;
        if (panel < 5) {
            // Index 13 has to stay the 240 x 320 entry of kBorderSizes, because the photo is cut
            // to w by h and not to the table's size.
            if (!Composite(photo, decoDir + "/" + std::to_string(BuiltInBorderNumber(panel, 13)) + ".gif", w, h, out))
                return 1;
        } else {
            if (!PhotoAt(photo, w, h, out)) return 1;
            CPicture spray((decoDir + "/258.gif").c_str(), kFormatGif);
            CPicture hearts((decoDir + "/257.gif").c_str(), kFormatGif);
            CPicture ribbon((decoDir + "/256.gif").c_str(), kFormatGif);
            // The order matters where ornaments overlap, since a later paste covers an earlier
            // one.
            out.Mix(spray, MixMode::kPaste, 0, 0, false);
            out.Mix(hearts, MixMode::kPaste, -172, -278, false);
            out.Mix(ribbon, MixMode::kPaste, -46, -228, false);
        }
        // Panels fill the sheet row by row: panel 4 is column 1 of row 1, so its left is 256 and
        // its top 336.
        Paste(sheet, out, gap + (panel % cols) * (w + gap), gap + (panel / cols) * (h + gap));
    }
    return sheet.Save(outPath.c_str(), kFormatBmp) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && std::strcmp(argv[1], "--preview") == 0) return Preview(argv[2], argv[3], argv[4]);
    if (argc >= 5 && std::strcmp(argv[1], "--sheet") == 0) return Sheet(argv[2], argv[3], argv[4]);
    // Catches unknown options as well as --preview or --sheet with too few arguments, which would
    // otherwise be taken for an output folder. Exit code 2 tells wrong usage from a failed run,
    // which gives 1.
    if (argc >= 2 && argv[1][0] == '-') {
        std::fprintf(stderr,
                     "usage: make_decorations [OUTDIR]\n"
                     "       make_decorations --preview PHOTO.jpg DECODIR OUTDIR\n"
                     "       make_decorations --sheet PHOTO.jpg DECODIR OUT.bmp\n");
        return 2;
    }
    return WriteAll(argc >= 2 ? argv[1] : "res/decorations");
}
