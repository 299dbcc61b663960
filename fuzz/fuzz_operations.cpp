// SPDX-License-Identifier: MIT
// Every picture operation and the wallpaper steps on whatever picture the
// input decodes to: 1-, 4- and 8-bit palettes, grey, 24 bits, alpha, odd
// sizes. The last bytes of the input choose the arguments, so arguments and
// picture kinds vary together.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzPicture.h"
#include "TouchPicture.h"
#include "image/effects/EffectRegistry.h"
#include "session/EditingSession.h"

namespace {

// Argument bytes from the end of the input (zero once they run out).
class Arguments {
public:
    Arguments(const uint8_t* data, size_t size) : m_end(data + size), m_left(size < 24 ? size : 24) {}
    int Byte() { return m_left > 0 ? (--m_left, *--m_end) : 0; }
    int Signed(int range) { return Byte() % (2 * range + 1) - range; }

private:
    const uint8_t* m_end;
    size_t m_left;
};

// Runs `op` on a copy, as the editor and `vexlor apply` do, and checks
// that whatever it made is whole.
template <typename Op>
void OnCopy(const CPicture& picture, Op op) {
    CPicture work;
    work.Copy(picture);
    if (!work.IsValid()) return;
    op(work);
    if (work.IsValid()) TouchPicture(work);
}

void Operations(const CPicture& picture, Arguments& a) {
    for (const EffectEntry& e : AllEffects()) OnCopy(picture, [&](CPicture& p) { e.apply(p); });
    const int w = static_cast<int>(picture.GetWidth());
    const int h = static_cast<int>(picture.GetHeight());
    for (int mode = 0; mode <= 3; ++mode)
        OnCopy(picture,
               [&](CPicture& p) { p.Resample(1 + a.Byte() % 64, 1 + a.Byte() % 64, static_cast<ResampleMode>(mode)); });
    OnCopy(picture, [&](CPicture& p) { p.Crop(a.Signed(w), a.Signed(h), a.Signed(2 * w), a.Signed(2 * h)); });
    for (int mode = 0; mode <= 9; ++mode)
        OnCopy(picture, [&](CPicture& p) {
            p.Mix(picture, static_cast<MixMode>(mode), a.Signed(w), a.Signed(h), (a.Byte() & 1) != 0);
        });
    const int32_t kernel[9] = {a.Signed(8), a.Signed(8), a.Signed(8), a.Signed(8), 1, a.Signed(8), 0, 2, -1};
    OnCopy(picture, [&](CPicture& p) { p.Filter(kernel, 1 + a.Byte() % 3, a.Signed(9), a.Signed(128)); });
    OnCopy(picture, [&](CPicture& p) { p.Noise(a.Byte()); });
    OnCopy(picture, [&](CPicture& p) { p.Light(a.Signed(255), a.Signed(100)); });
    OnCopy(picture, [&](CPicture& p) {
        p.CircleTransform(static_cast<CircleKind>(a.Byte() % 5), a.Signed(64), a.Signed(50) / 10.0f);
    });
    OnCopy(picture, [&](CPicture& p) { p.HuePalette(a.Signed(100) / 10.0f); });
}

// The window's job on the picture: load, effect, zoom, drags, a border
// (the picture itself) and the preview export composes.
void WallpaperSteps(const CPicture& picture, Arguments& a) {
    EditingSession s;
    s.ApplyScreenSize(1 + a.Byte() % 64, 1 + a.Byte() % 64);
    auto loaded = std::make_unique<CPicture>();
    loaded->Copy(picture);
    s.BeginEditing(std::move(loaded));
    s.ApplyEffect([](CPicture& p) { p.Negative(); });
    s.SetZoom(a.Byte() * 8);
    const Point start{s.Frame().left, s.Frame().top};
    s.LeftButtonDown(start);
    s.MouseMove(Point{start.x + a.Signed(1000), start.y + a.Signed(1000)});
    s.EndDrags();
    auto border = std::make_unique<CPicture>();
    border->Copy(picture);
    s.SetBorder(std::move(border));
    s.RightButtonDown(start);
    s.MouseMove(Point{start.x + a.Signed(100), start.y + a.Signed(100)});
    s.EndDrags();
    s.Undo();
    s.ComposePreview();
    if (s.Preview() && s.Preview()->IsValid()) TouchPicture(*s.Preview());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CPicture picture;
    if (!DecodeSmall(data, size, picture, 32)) return 0;
    Arguments a(data, size);
    // Half the runs also give the picture an alpha channel, which most
    // decoded pictures lack.
    if (a.Byte() & 1) {
        picture.AlphaCreate();
        for (uint32_t i = 0; picture.HasAlpha() && i < picture.GetWidth(); ++i) picture.AlphaSet(i, 0, i * 37);
    }
    Operations(picture, a);
    WallpaperSteps(picture, a);
    return 0;
}
