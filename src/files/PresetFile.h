#pragma once

#include "common/Slots.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

// "VantrellValue.pref" in the Documents folder: the ten shutter presets, preset 1 first,
// each as one length byte and that many bytes of UTF-8, with nothing else in the file.
namespace PresetFile {

using Masks = std::array<QString, Slots::PresetCount>;

inline constexpr const char *FileName = "VantrellValue.pref";
inline constexpr int MaxRecordBytes = 255;

// Ten masks of 24 "0": what a new file holds and what a missing record reads as.
Masks defaultMasks();

// The file's bytes for these masks. A text longer than 255 bytes is cut at the last
// whole character that fits, so the length byte never wraps.
QByteArray encode(const Masks &masks);

// The masks in these bytes. A record that the bytes do not hold completely, and every
// record after it, keeps the default mask; bytes after the tenth record are ignored.
Masks decode(const QByteArray &bytes);

QString path();
bool exists();

// Writes the ten default masks, replacing any file of that name. False when it failed.
bool createDefault();

// The masks read from the file, or nothing when it cannot be opened.
std::optional<Masks> load();

// Replaces the file as a whole (never leaves half a file behind). False (with a reason)
// when it failed.
bool save(const Masks &masks, QString *error = nullptr);

} // namespace PresetFile
