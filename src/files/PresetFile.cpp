/*
 * Turns the ten preset masks into the file's bytes and back, leaving the record format to
 * LengthPrefixed and the file's place to Documents. load reads a bounded prefix of the file and
 * hands it to decode, which starts from the default masks, so even a short or empty file yields
 * ten masks; save and createDefault both write through encode.
 */
#include "files/PresetFile.h"

#include "common/Documents.h"
#include "common/LengthPrefixed.h"

#include <QFile>
#include <QFileInfo>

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
    for (const QString &mask : masks)
        LengthPrefixed::append(out, mask);
    return out;
}

Masks decode(const QByteArray &bytes)
{
    Masks masks = defaultMasks();
    // pos carries on from record to record; at the first record read cannot take, the loop stops
    // and every later mask keeps its default.
    qsizetype pos = 0;
    for (QString &mask : masks)
        if (!LengthPrefixed::read(bytes, pos, mask))
            break;
    return masks;
}

QString path()
{
    return Documents::filePath(QString::fromLatin1(FileName));
}

bool exists()
{
    return QFileInfo(path()).isFile();
}

bool createDefault()
{
    return save(defaultMasks());
}

std::optional<Masks> load()
{
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Ten records of at most 256 bytes each: nothing past that is ever read.
    const QByteArray bytes = file.read(Slots::PresetCount * (1 + MaxRecordBytes));
    file.close();
    return decode(bytes);
}

bool save(const Masks &masks, QString *error)
{
    return Documents::replaceFile(QString::fromLatin1(FileName), encode(masks), error);
}

} // namespace PresetFile
