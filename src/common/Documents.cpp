#include "common/Documents.h"

#include <QDir>
#include <QSaveFile>
#include <QStandardPaths>

namespace {
QString g_override;
}

namespace Documents {

QString folder()
{
    QString path = g_override;
    if (path.isEmpty())
        path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (path.isEmpty())
        path = QDir::home().filePath(QStringLiteral("Documents"));
    if (!QDir().mkpath(path))
        return {};
    return path;
}

QString filePath(const QString &fileName)
{
    // No folder, no file: never fall back to the working directory.
    const QString dir = folder();
    return dir.isEmpty() ? QString() : QDir(dir).filePath(fileName);
}

bool replaceFile(const QString &fileName, const QByteArray &bytes, QString *error)
{
    QSaveFile file(filePath(fileName));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

void setFolderOverride(const QString &path)
{
    g_override = path;
}

} // namespace Documents
