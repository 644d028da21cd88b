/*
 * Counts the network interfaces other than loopback through QNetworkInterface, unless a
 * replacement counter is installed.
 */
#include "settings/NetworkCheck.h"

#include <QNetworkInterface>

namespace {
std::function<int()> g_counter;
}

namespace NetworkCheck {

int interfaceCount()
{
    // While this is set, its value is returned unchanged, even zero or negative.
    if (g_counter)
        return g_counter();
    int count = 0;
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces)
        if (!iface.flags().testFlag(QNetworkInterface::IsLoopBack))
            ++count;
    return count;
}

void setInterfaceCounter(std::function<int()> counter)
{
    g_counter = std::move(counter);
}

} // namespace NetworkCheck
