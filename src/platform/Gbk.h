// SPDX-License-Identifier: MIT
// The program's texts are defined on GBK bytes (typing limits, cutting text
// into characters); Qt holds Unicode. These convert between the two.
#pragma once

#include <QByteArray>
#include <QString>

// Unicode to GBK; a character GBK lacks becomes "?", as the platform's
// conversion does.
QByteArray ToGbk(const QString& text);
// GBK to Unicode; a byte sequence that is not GBK becomes U+FFFD.
QString FromGbk(const QByteArray& bytes);
// Length of the text in GBK bytes.
int GbkLength(const QString& text);
