#pragma once

#include <QByteArray>
#include <QString>

// Where both of the program's files live: the user's Documents folder.
namespace Documents {

// The folder, created when missing (it often is on Linux). Empty when it cannot be had.
QString folder();

// A file of that name in the folder (the path, whether or not the file exists); empty when
// there is no folder.
QString filePath(const QString &fileName);

// Replaces the named file in the folder with bytes, never leaving half a file behind.
// False (with a reason) when it failed; the old file is then untouched.
bool replaceFile(const QString &fileName, const QByteArray &bytes, QString *error = nullptr);

// Tests point the folder somewhere temporary; an empty path restores the real one.
void setFolderOverride(const QString &path);

} // namespace Documents
