/*
 * Keeps the preset shutter masks in a file in the documents folder, one record per mask: a length
 * byte, then that many UTF-8 bytes. encode and decode convert between masks and bytes, and load
 * and save add the file access around them. Every file operation gives up when path() is empty.
 * Decoding starts from the defaults, so a short or cut file still yields a full set of masks.
 */
#include "panel/PresetFile.h"

#include "common/Documents.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace PresetFile {

Masks defaultMasks()
{
    Masks masks;
    masks.fill(QString(Slots::Count, u'0'));
    return masks;
}

QByteArray encode(const Masks &masks)
{
    QByteArray out;
    for (const QString &mask : masks) {
        QByteArray bytes = mask.toUtf8();
        if (bytes.size() > MaxRecordBytes) {
            // Example: a three-byte character starting at index MaxRecordBytes - 1 makes
            // bytes[cut] a continuation byte, so cut steps back to its lead byte and the whole
            // character is dropped.
            qsizetype cut = MaxRecordBytes;
            // Step back over continuation bytes so no character is split.
            while (cut > 0 && (static_cast<unsigned char>(bytes[cut]) & 0xC0) == 0x80)
                --cut;
            bytes.truncate(cut);
        }
        out.append(static_cast<char>(static_cast<unsigned char>(bytes.size())));
        out.append(bytes);
    }
    return out;
}

Masks decode(const QByteArray &bytes)
{
    Masks masks = defaultMasks();
    qsizetype pos = 0;
    for (QString &mask : masks) {
        if (pos >= bytes.size())
            break;
        const qsizetype length = static_cast<unsigned char>(bytes[pos]);
        // A record whose length runs past the end stops decoding; that mask and every later one
        // keep their defaults.
        if (bytes.size() - (pos + 1) < length)
            break;
        mask = QString::fromUtf8(bytes.constData() + pos + 1, length);
        pos += 1 + length;
    }
    return masks;
}

QString path()
{
    // No folder, no file: never fall back to the working directory.
    if (Documents::folder().isEmpty())
        return {};
    return Documents::filePath(QString::fromLatin1(FileName));
}

bool exists()
{
    const QString p = path();
    return !p.isEmpty() && QFileInfo(p).isFile();
}

bool createDefault()
{
    return save(defaultMasks());
}

std::optional<Masks> load()
{
    const QString p = path();
    if (p.isEmpty())
        return std::nullopt;
    QFile file(p);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Ten records of at most 256 bytes each: nothing past that is ever read.
    const QByteArray bytes = file.read(Slots::PresetCount * (1 + MaxRecordBytes));
    file.close();
    return decode(bytes);
}

bool save(const Masks &masks)
{
    const QString p = path();
    if (p.isEmpty())
        return false;
    // QSaveFile replaces the old file only when commit succeeds, so a failed write leaves the old
    // file as it was.
    QSaveFile file(p);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(encode(masks));
    return file.commit();
}

} // namespace PresetFile
