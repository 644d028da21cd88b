#pragma once

#include "common/Slots.h"
#include "pjlink/ProjectorLinks.h"
#include "state/LampColor.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>
#include <array>
#include <functional>

class PanelState;

// Stands in for the 24 connections: records every flush and write per slot and, in one
// global log, the order of everything that happened ("flush S1", "clear F2",
// "write C8 %1AVMT 30\r"). Writes are recorded even to slots that are not connected, so a
// test sees a command that should not have been sent.
class RecordingProjectorLinks : public QObject, public ProjectorLinks
{
    Q_OBJECT

public:
    RecordingProjectorLinks();

    bool isConnected(int slot) const override { return m_connected[slot]; }
    void flush(int slot) override;
    void write(int slot, const QByteArray &bytes) override;

    void setConnected(int slot, bool connected) { m_connected[slot] = connected; }
    void setAllConnected(bool connected) { m_connected.fill(connected); }
    // These slots connected, the others left as they are.
    void setConnected(const QList<int> &which)
    {
        for (int slot : which)
            m_connected[slot] = true;
    }

    // Logs "clear <slot>" whenever a receive buffer of state becomes empty.
    void watch(PanelState &state);

    // Called before each write is recorded; a test may drop a link there.
    std::function<void(int slot)> beforeWrite;

    const QList<QByteArray> &writes(int slot) const { return m_writes[slot]; }
    int flushes(int slot) const { return m_flushes[slot]; }
    int totalWrites() const;
    const QStringList &log() const { return m_log; }
    // Only the log entries that start with prefix ("write", "flush", "clear").
    QStringList log(const QString &prefix) const;
    void reset();

private:
    std::array<bool, Slots::Count> m_connected{};
    std::array<QList<QByteArray>, Slots::Count> m_writes;
    std::array<int, Slots::Count> m_flushes{};
    QStringList m_log;
};

// The four lamp colours in turn from S1: grey, yellow, black, red, grey...
LampColor lampInTurn(int slot);
void paintLampsInTurn(PanelState &state);

// Puts text into every receive buffer, so that emptying one shows up in the log.
void fillReceiveBuffers(PanelState &state, const QByteArray &text = "%1INPT=3");
