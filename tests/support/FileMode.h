#pragma once

#include <QFile>
#include <QString>
#include <sys/stat.h>

// A file's permission bits as ls shows them (0600, 0644...); -1 when it is not there.
inline int fileMode(const QString &path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}
