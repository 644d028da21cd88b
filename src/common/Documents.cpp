#include "common/Documents.h"

#include <QDir>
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
    QDir().mkpath(path);
    return path;
}

QString filePath(const QString &fileName)
{
    return QDir(folder()).filePath(fileName);
}

void setFolderOverride(const QString &path)
{
    g_override = path;
}

} // namespace Documents
