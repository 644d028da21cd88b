#pragma once

#include <QByteArray>
#include <QString>

namespace PJLink {

// Lower-case hex MD5 of the seed bytes as received followed by the password's UTF-8 bytes.
QByteArray digestHex(const QByteArray &seed, const QString &password);

// The one line that carries a digest: digest, "%1ERST ?", CR.
QByteArray authenticationAnswer(const QByteArray &seed, const QString &password);

} // namespace PJLink
