// SPDX-License-Identifier: MIT
#include "text/TextFont.h"

#include <algorithm>
#include <climits>

int TextCellHeight(int size) {
    return static_cast<int>(std::clamp<long long>(size * 4LL, -kMaxTextCellHeight, kMaxTextCellHeight));
}

LogFont BuildTextFont(const TextOptions& options, int cellHeight) {
    LogFont lf = DefaultLogFont();
    lf.height = std::clamp(cellHeight, -kMaxTextCellHeight, kMaxTextCellHeight);
    lf.width = 0;
    // Whole turns change nothing, so an angle too large for tenths of a
    // degree is first brought into one turn.
    const int angle =
        options.angle > INT_MAX / 10 || options.angle < INT_MIN / 10 ? options.angle % 360 : options.angle;
    lf.escapement = angle * 10;
    lf.italic = options.italic;
    lf.underline = options.underline;
    lf.strikeOut = options.strikeOut;
    lf.faceName = QString::fromStdString(options.face);
    return lf;
}
