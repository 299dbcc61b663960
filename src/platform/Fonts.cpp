#include "platform/Fonts.h"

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

QFont MakeDialogFont(const LogFont& lf) {
    QFont font = MakeFont(lf);
    if (lf.faceName != QStringLiteral("宋体") && lf.faceName != QStringLiteral("SimSun")) return font;
    // At the dialogs' 12 pixels AR PL UMing draws the ASCII comma as the same
    // one-row speck as the full stop. WenQuanYi Zen Hei Sharp (the hinted,
    // bitmap-backed face of the WenQuanYi collection) keeps the comma's tail
    // there and has the same 12-pixel cell, so the cell-height rule and the
    // layout stay as they are; the outline WenQuanYi Zen Hei needs a 16-pixel
    // cell at that size, and Noto CJK is not installed by default.
    QStringList families = font.families();
    const qsizetype uming = families.indexOf(QStringLiteral("AR PL UMing CN"));
    families.insert(uming < 0 ? families.size() : uming, QStringLiteral("WenQuanYi Zen Hei Sharp"));
    families.removeDuplicates();
    font.setFamilies(families);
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
