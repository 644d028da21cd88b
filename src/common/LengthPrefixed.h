#pragma once

#include <QByteArray>
#include <QString>

// Strings stored as one length byte and that many UTF-8 bytes, as both of the program's files do.
namespace LengthPrefixed {

inline constexpr int MaxBytes = 255;

// The UTF-8 bytes of text, cut to at most maxBytes on a character boundary.
QByteArray utf8Capped(const QString &text, int maxBytes = MaxBytes);

// Appends the length byte and the (capped) bytes.
void append(QByteArray &out, const QString &text);

// Reads one string at pos and moves pos past it. False, leaving pos and out alone,
// when the data ends before the string does.
bool read(const QByteArray &in, qsizetype &pos, QString &out);

} // namespace LengthPrefixed
