/*
 * Resolves the program's data folder and writes files into it through QSaveFile, which fills a
 * temporary file and puts it in place only on commit. Every path comes from intendedFolder, which
 * takes the test override first, then the platform's Documents location, then a Documents folder
 * under home, and cleans the result.
 */
#include "common/Documents.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

#include <cstdio>
#include <filesystem>

namespace {

// Empty means no override is set.
QString g_override;

QString intendedFolder()
{
    QString path = g_override;
    if (path.isEmpty())
        path = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // The last fallback, for when the platform reports no Documents location.
    if (path.isEmpty())
        path = QDir::home().filePath(QStringLiteral("Documents"));
    return QDir::cleanPath(path);
}

} // namespace

namespace Documents {

QString folder()
{
    return intendedFolder();
}

QString filePath(const QString &fileName)
{
    return QDir(folder()).filePath(fileName);
}

bool makeFolder(QString *error)
{
    const QString path = intendedFolder();
    // A relative folder would land in the working directory: never write there.
    if (QDir::isRelativePath(path)) {
        if (error)
            *error = QStringLiteral("the Documents folder is not an absolute path");
        return false;
    }
    std::error_code ec;
    // create_directories makes every missing parent, and a folder that already exists is no error.
    // The path goes through encodeName so that non-ASCII names reach the filesystem in the local
    // 8-bit encoding.
    std::filesystem::create_directories(QFile::encodeName(path).toStdString(), ec);
    if (ec) {
        if (error)
            *error = QString::fromLocal8Bit(ec.message());
        return false;
    }
    return true;
}

bool replaceFile(const QString &fileName, const QByteArray &bytes, QString *error,
                 std::optional<QFileDevice::Permissions> permissions)
{
    if (!makeFolder(error))
        return false;
    QSaveFile file(filePath(fileName));
    // The permissions are set before any byte is written; QSaveFile would keep the old file's.
    if (!file.open(QIODevice::WriteOnly) || (permissions && !file.setPermissions(*permissions))
        || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return false;
    }
    return true;
}

void reportNotSaved(const QString &path, const QString &reason)
{
    const QString line = QStringLiteral("%1: %2 was not saved: %3\n")
                             .arg(QCoreApplication::applicationName(), path, reason);
    std::fputs(line.toLocal8Bit().constData(), stderr);
    std::fflush(stderr);
}

void setFolderOverride(const QString &path)
{
    g_override = path;
}

} // namespace Documents
