#pragma once

#include "files/SettingsData.h"

#include <QByteArray>
#include <QString>

// "VantrellSetting.pref": 106 items without header: 24 addresses, 24 passwords, 24 names
// (length-prefixed UTF-8), 24 enabled flags (one byte each), 10 preset captions.
namespace SettingsFile {

inline constexpr int ItemCount = 106;
inline const QString FileName = QStringLiteral("VantrellSetting.pref");

QByteArray encode(const SettingsData &data);

struct Decoded
{
    SettingsData data;
    int itemsRead = 0; // items taken from the file; the rest kept the values given
    bool complete() const { return itemsRead == ItemCount; }
};

// Reads the items in file order into a copy of base, stopping at the first incomplete item.
// Bytes after the last item are ignored.
Decoded decode(const QByteArray &bytes, const SettingsData &base);

// The file's path in the Documents folder, whether or not it exists.
QString path();

// Replaces the file only once the new one is complete, readable by its owner only (mode 0600,
// a rewrite included). False (with a reason) on failure.
bool save(const SettingsData &data, QString *error = nullptr);

} // namespace SettingsFile
