#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <optional>

// Where both of the program's files live: the user's Documents folder.
namespace Documents {

// The folder's path, whether or not it exists yet (it often does not on Linux): replaceFile
// makes it. Known even when it cannot be made, so that a failure can say where.
QString folder();

// A file of that name in the folder: the path, whether or not the file or folder exists.
QString filePath(const QString &fileName);

// Makes the folder when it is missing. False, with the reason, when it cannot be had.
bool makeFolder(QString *error = nullptr);

// Replaces the named file in the folder with bytes, never leaving half a file behind, making
// the folder first when needed. With permissions the file gets exactly those, new or not.
// False (with a reason) when it failed; the old file is then untouched.
bool replaceFile(const QString &fileName, const QByteArray &bytes, QString *error = nullptr,
                 std::optional<QFileDevice::Permissions> permissions = std::nullopt);

// Says on standard error that a file was not saved, with its full path and the reason.
// Straight to stderr: Qt's log may go to the journal when there is no terminal.
void reportNotSaved(const QString &path, const QString &reason);

// Tests point the folder somewhere temporary; an empty path restores the real one.
void setFolderOverride(const QString &path);

} // namespace Documents
