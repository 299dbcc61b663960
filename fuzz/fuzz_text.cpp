// SPDX-License-Identifier: MIT
// The text tool: options and UTF-8 text from the input, drawn as the text
// dialog draws them, into its preview and into the picture by RenderText, on
// Qt's offscreen platform. The first bytes choose the options and the
// picture, the rest is the text (the dialog's field holds ten bytes; longer
// texts come through the command line).
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>

#include "TouchPicture.h"
#include "image/Geometry.h"
#include "image/Picture.h"
#include "platform/Surface.h"
#include "text/FontList.h"
#include "text/FontSystem.h"
#include "text/TextOptions.h"
#include "text/TextPreview.h"
#include "text/TextRendering.h"

namespace {

constexpr size_t kOptionBytes = 20;
// Longer texts only repeat the work of the first lines.
constexpr size_t kMaxTextBytes = 256;

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : m_data(data), m_left(size) {}
    int Byte() { return m_left > 0 ? (--m_left, *m_data++) : 0; }
    int Word() { return Byte() | Byte() << 8; }
    int Signed(int range) { return Word() % (2 * range + 1) - range; }

private:
    const uint8_t* m_data;
    size_t m_left;
};

// The faces a user may pick: the default one, a few installed ones, and one
// that does not exist.
QString Face(int pick) {
    static const QStringList installed = InstalledFontFamilies();
    switch (pick % 4) {
        case 0: return DefaultTextFace();
        case 1: return QString();
        case 2: return QStringLiteral("No Such Face");
        default: return installed.isEmpty() ? QString() : installed[(pick / 4) % installed.size()];
    }
}

}  // namespace

// Qt's font database loads fontconfig's configuration once and its fallback
// font engines cache fontconfig match patterns for the life of the process;
// neither is ever freed (the sanitizer pass suppresses the same library, see
// tools/lsan-qt.supp). Without this every new fallback looks like a leak of
// the input that first needed it.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so.1\n"; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool fonts = EnsureFontSystem();
    if (!fonts) return 0;
    Bytes b(data, size < kOptionBytes ? size : kOptionBytes);
    TextOptions o;
    const int flags = b.Byte();
    o.outline = flags & 1;
    o.italic = flags & 2;
    o.underline = flags & 4;
    o.strikeOut = flags & 8;
    o.vertical = flags & 16;
    const bool palette = flags & 32;
    const bool alpha = flags & 64;
    o.size = b.Byte() % 100;    // the size box: two digits
    o.angle = b.Word() % 1000;  // the angle field: three digits
    const uint32_t colours[] = {0x0000FF, 0xFF0000, 0x00FF00};
    o.textColor = colours[b.Byte() % 3];
    o.fillPosition = b.Byte() % 4;
    o.fillColor = o.fillPosition == 0 ? 0xFFFFFFFFu : colours[o.fillPosition - 1];
    o.face = Face(b.Byte()).toStdString();

    // A small picture, a framed area anywhere around it (the frame may lie
    // partly outside the picture after a drag) and the preview's height.
    const int width = 1 + b.Byte() % 48, height = 1 + b.Byte() % 48;
    const int left = b.Signed(40), top = b.Signed(40);
    const Rect crop(left, top, left + b.Byte() % 80, top + b.Byte() % 80);
    const int previewHeight = b.Byte() % 120;
    const Point offset(b.Signed(60), b.Signed(60));

    const size_t used = size < kOptionBytes ? size : kOptionBytes;
    const size_t textBytes = size - used < kMaxTextBytes ? size - used : kMaxTextBytes;
    // The bytes as they come, valid UTF-8 or not: the drawing decodes them.
    o.text.assign(reinterpret_cast<const char*>(data + used), textBytes);

    CPicture picture;
    if (!picture.Create(width, height, palette ? 8 : 24)) return 0;
    if (palette) picture.SetGrayPalette();
    if (alpha && !palette) picture.AlphaCreate();
    RenderText(picture, crop, offset, previewHeight, o);
    TouchPicture(picture);

    // The dialog's preview of the same: the framed picture in a 60 x 50 box.
    Surface client(120, 100);
    PaintTextPreview(client, &picture, Rect(30, 25, 90, 75), Point(30 + offset.x, 25 + offset.y), o);
    return 0;
}
