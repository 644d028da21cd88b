#include "common/LengthPrefixed.h"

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
    out = QString::fromUtf8(in.constData() + pos + 1, length);
    pos += 1 + length;
    return true;
}

} // namespace LengthPrefixed
