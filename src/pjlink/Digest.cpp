/*
 * Builds the PJLink password answer: the hex MD5 of seed plus password, followed by the "%1ERST ?"
 * query as one line.
 */
#include "pjlink/Digest.h"

#include "pjlink/ProjectorLinks.h"

#include <QCryptographicHash>

namespace PJLink {

QByteArray digestHex(const QByteArray &seed, const QString &password)
{
    return QCryptographicHash::hash(seed + password.toUtf8(), QCryptographicHash::Md5).toHex();
}

QByteArray authenticationAnswer(const QByteArray &seed, const QString &password)
{
    return commandLine(digestHex(seed, password) + "%1ERST ?");
}

} // namespace PJLink
