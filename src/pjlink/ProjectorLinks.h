#pragma once

#include <QByteArray>

// What commands need of the 24 projector connections. The real one drives QTcpSockets;
// tests may record instead.
class ProjectorLinks
{
public:
    virtual ~ProjectorLinks() = default;

    // Connected, and the projector has greeted (its password answered) or its greeting wait
    // is over: only then may queries and commands go out.
    virtual bool isConnected(int slot) const = 0;
    // Pushes out whatever is still queued; does nothing on a socket that is not connected.
    virtual void flush(int slot) = 0;
    // Writes the bytes as they are; nothing is written unless the slot is connected.
    virtual void write(int slot, const QByteArray &bytes) = 0;
};

namespace PJLink {
// A command line on the wire: the command and one carriage return, no line feed.
inline QByteArray commandLine(const QByteArray &command)
{
    return command + '\r';
}
} // namespace PJLink
