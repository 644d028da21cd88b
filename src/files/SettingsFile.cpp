/*
 * Writes a SettingsData as the file's flat item sequence and reads it back: three groups of 24
 * length-prefixed strings, 24 single flag bytes, then 10 captions, with no header or count. decode
 * works on a copy of the caller's base and counts each item it takes, so a truncated file still
 * gives a full record whose tail keeps base's values and whose itemsRead shows where the file
 * ended. save passes the bytes to Documents::replaceFile with owner-only permissions.
 */
#include "files/SettingsFile.h"

#include "common/Documents.h"
#include "common/LengthPrefixed.h"


namespace SettingsFile {

QByteArray encode(const SettingsData &data)
{
    QByteArray out;
    for (const QString &s : data.address)
        LengthPrefixed::append(out, s);
    for (const QString &s : data.password)
        LengthPrefixed::append(out, s);
    for (const QString &s : data.name)
        LengthPrefixed::append(out, s);
    for (bool on : data.enabled)
        out.append(on ? '\1' : '\0');
    for (const QString &s : data.caption)
        LengthPrefixed::append(out, s);
    return out;
}

Decoded decode(const QByteArray &bytes, const SettingsData &base)
{
    Decoded result{base, 0};
    SettingsData &d = result.data;
    qsizetype pos = 0;

    // Fills one group in order; it returns false at the first string the bytes do not hold, after
    // every earlier string of the group has been counted.
    auto readStrings = [&](auto &fields) {
        for (QString &field : fields) {
            if (!LengthPrefixed::read(bytes, pos, field))
                return false;
            ++result.itemsRead;
        }
        return true;
    };

    // The || chain skips every later group once one is cut short. Example: a file ending inside
    // the third name gives itemsRead 50 (24 addresses, 24 passwords, 2 names).
    if (!readStrings(d.address) || !readStrings(d.password) || !readStrings(d.name))
        return result;
    for (bool &on : d.enabled) {
        if (pos >= bytes.size())
            return result;
        on = bytes[pos++] != 0; // anything but 0 counts as ticked
        ++result.itemsRead;
    }
    // The last group's result is not needed: itemsRead already tells how far it got.
    readStrings(d.caption);
    return result;
}

QString path()
{
    return Documents::filePath(FileName);
}

bool save(const SettingsData &data, QString *error)
{
    // The projectors' passwords are in it, in clear: for its owner's eyes only.
    return Documents::replaceFile(FileName, encode(data), error,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

} // namespace SettingsFile
