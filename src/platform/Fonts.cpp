// SPDX-License-Identifier: MIT
#include "platform/Fonts.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QHash>
#include <algorithm>
#include <cmath>

namespace {

// Windows face names the templates and the text tool use, and the installed
// faces that stand in for them here.
QStringList SubstitutesFor(const QString& face) {
    static const QHash<QString, QStringList> table = {
        {QStringLiteral("宋体"), {QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN")}},
        {QStringLiteral("SimSun"), {QStringLiteral("AR PL UMing CN")}},
        {QStringLiteral("新宋体"), {QStringLiteral("NSimSun"), QStringLiteral("AR PL UMing CN")}},
        {QStringLiteral("黑体"), {QStringLiteral("SimHei"), QStringLiteral("WenQuanYi Zen Hei")}},
        {QStringLiteral("SimHei"), {QStringLiteral("WenQuanYi Zen Hei")}},
        {QStringLiteral("MS Shell Dlg"), {QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans")}},
    };
    return table.value(face);
}

}  // namespace

int PixelSizeForCellHeight(QFont font, int cellHeight) {
    if (cellHeight <= 1) return 1;
    // Heights are whole 64ths of a pixel; the slack only absorbs rounding in
    // the metrics and never lets a larger cell through.
    auto fits = [&font, cellHeight](int px) {
        font.setPixelSize(px);
        return QFontMetricsF(font).height() <= cellHeight + 0.01;
    };
    // Start near the answer (the cell is usually 1.1-1.4 em) and walk.
    font.setPixelSize(cellHeight);
    const double atH = QFontMetricsF(font).height();
    int px = std::max(1, static_cast<int>(std::floor(double(cellHeight) * cellHeight / std::max(1.0, atH))));
    while (px > 1 && !fits(px)) --px;
    while (px < 4 * cellHeight && fits(px + 1)) ++px;
    return px;
}

LogFont DefaultLogFont() {
    LogFont lf;
    lf.height = kDefaultFontHeight;
    return lf;
}

QFont MakeDialogFont(const LogFont& lf, qreal devicePixelRatio) {
    QFont font = MakeFont(lf);
    if (lf.faceName != QStringLiteral("宋体") && lf.faceName != QStringLiteral("SimSun")) return font;
    // The templates were laid out for the Song face's hand-drawn small sizes:
    // Latin letters half as wide as a Chinese one, "128*128" in the 44 pixels
    // a size label has. AR PL UMing carries such bitmaps for 11 to 16 pixels,
    // but FreeType draws them only with antialiasing off; drawn from its
    // outlines at those sizes the ASCII comma shrinks to the full stop's
    // one-pixel speck. Larger device sizes (a scaled display) have no
    // bitmaps and keep smooth outlines.
    const int devicePixels = qRound(font.pixelSize() * devicePixelRatio);
    if (devicePixels >= 11 && devicePixels <= 16 && QFontInfo(font).family() == QStringLiteral("AR PL UMing CN"))
        font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

QStringList FallbackFamilies(bool fixedPitch) {
    if (fixedPitch)
        return {QStringLiteral("WenQuanYi Zen Hei Mono"), QStringLiteral("Noto Sans Mono CJK SC"),
                QStringLiteral("DejaVu Sans Mono"), QStringLiteral("monospace")};
    return {QStringLiteral("AR PL UMing CN"), QStringLiteral("WenQuanYi Zen Hei"), QStringLiteral("Noto Sans CJK SC"),
            QStringLiteral("Droid Sans Fallback"), QStringLiteral("DejaVu Sans")};
}

QFont MakeFont(const LogFont& lf) {
    QFont font;
    QStringList families;
    if (!lf.faceName.isEmpty()) {
        families << lf.faceName;
        families << SubstitutesFor(lf.faceName);
    }
    families << FallbackFamilies(lf.fixedPitch);
    families.removeDuplicates();
    font.setFamilies(families);
    if (lf.fixedPitch) {
        font.setFixedPitch(true);
        font.setStyleHint(QFont::Monospace);
    }
    font.setWeight(QFont::Weight(std::clamp(lf.weight <= 0 ? 400 : lf.weight, 1, 1000)));
    font.setItalic(lf.italic);
    font.setUnderline(lf.underline);
    font.setStrikeOut(lf.strikeOut);

    int h = lf.height == 0 ? kDefaultFontHeight : lf.height;
    if (h < 0) {
        font.setPixelSize(std::max(1, -h));
    } else {
        // A positive height is the whole cell, not the em: find the largest
        // pixel size whose ascent + descent still fits in it.
        font.setPixelSize(PixelSizeForCellHeight(font, h));
    }
    if (lf.width > 0) {
        const double avg = QFontMetricsF(font).averageCharWidth();
        if (avg > 0) font.setStretch(std::clamp(static_cast<int>(std::lround(lf.width * 100.0 / avg)), 1, 4000));
    }
    return font;
}
