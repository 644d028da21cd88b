#include "common/LengthPrefixed.h"

#include <QStringDecoder>

namespace {

// Exactly what was stored: fromUtf8 would drop a leading U+FEFF as a byte order mark, and a
// password pasted with one would no longer match after a restart.
QString decodeExactly(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return utf8(bytes);
}

} // namespace

namespace LengthPrefixed {

QByteArray utf8Capped(const QString &text, int maxBytes)
{
    QByteArray bytes = text.toUtf8();
    if (bytes.size() <= maxBytes)
        return bytes;
    qsizetype cut = maxBytes;
    // Step back over continuation bytes so no character is split.
    while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
        --cut;
    bytes.truncate(cut);
    return bytes;
}

void append(QByteArray &out, const QString &text)
{
    const QByteArray bytes = utf8Capped(text);
    out.append(static_cast<char>(bytes.size()));
    out.append(bytes);
}

bool read(const QByteArray &in, qsizetype &pos, QString &out)
{
    if (pos >= in.size())
        return false;
    const qsizetype length = static_cast<unsigned char>(in[pos]);
    if (in.size() - pos - 1 < length)
        return false;
    out = decodeExactly(QByteArrayView(in.constData() + pos + 1, length));
    // Bytes that are no UTF-8 read as U+FFFD, three bytes each when saved: keep only what a
    // save can hold, so that the text read is the text saved.
    if (out.toUtf8().size() > MaxBytes)
        out = decodeExactly(utf8Capped(out));
    pos += 1 + length;
    return true;
}

} // namespace LengthPrefixed
