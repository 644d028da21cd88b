/*
 * Tries 127.0.<subnet>.first through last in order and returns the first address on which the
 * projector starts, or an empty string if none works.
 */
#include "PjlinkRig.h"

#include "TestProjector.h"

#include <QHostAddress>

namespace PjlinkRig {

QString startOnLoopback(TestProjector &projector, int first, int last, int subnet)
{
    for (int n = first; n <= last; ++n) {
        const QString address = QStringLiteral("127.0.%1.%2").arg(subnet).arg(n);
        if (projector.start(QHostAddress(address)))
            return address;
    }
    return {};
}

} // namespace PjlinkRig
