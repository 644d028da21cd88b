#pragma once

#include "common/Slots.h"
#include "pjlink/ProjectorLinks.h"

#include <QElapsedTimer>
#include <QObject>
#include <array>

class PanelState;
class QTcpSocket;

// The 24 projector connections of the control panel: connects enabled slots, polls them,
// moves what arrives into the slot's receive buffer and runs the reply parser on every change
// of that buffer. Reads the settings live from SettingsStore::current().
class ProjectorConnections : public QObject, public ProjectorLinks
{
    Q_OBJECT

public:
    static constexpr quint16 Port = 4352;
    // A connect still pending after this long is dropped and started again.
    static constexpr int DefaultConnectTimeoutMs = 3000;
    // A connection whose projector has not greeted within this long counts as connected.
    static constexpr int DefaultGreetingWaitMs = 3000;
    // More than this waiting to go out to one projector means it is not reading.
    static constexpr qint64 MaxQueuedBytes = 64 * 1024;

    explicit ProjectorConnections(PanelState &state, QObject *parent = nullptr);
    ~ProjectorConnections() override;

    // Connected, and the projector's greeting has been seen (and answered when it asks for
    // a password) or waited for long enough: only then may queries and commands go out.
    bool isConnected(int slot) const override;
    void flush(int slot) override;
    void write(int slot, const QByteArray &bytes) override;

    // One poll: connect enabled slots that are not connected, flush all, empty all buffers,
    // then ask every connected slot for its input or its shutter, alternately.
    void tick();
    // Closes every connected socket, writing nothing first.
    void portClose();


    void setConnectTimeout(int ms) { m_connectTimeoutMs = ms; }
    void setGreetingWait(int ms) { m_greetingWaitMs = ms; }
    QTcpSocket *socket(int slot) const { return m_sockets[slot]; }

private:
    bool socketConnected(int slot) const;
    void endOverdueGreetingWait(int slot);
    void connectSlot(int slot, const QString &address);
    void onConnected(int slot);
    void onReadyRead(int slot);

    PanelState &m_state;
    std::array<QTcpSocket *, Slots::Count> m_sockets{};
    std::array<QElapsedTimer, Slots::Count> m_connectStarted; // the pending connect
    std::array<QElapsedTimer, Slots::Count> m_greetingWait;   // since connected, until greeted
    std::array<bool, Slots::Count> m_greeted{};
    int m_connectTimeoutMs = DefaultConnectTimeoutMs;
    int m_greetingWaitMs = DefaultGreetingWaitMs;
};

// The reply parser of one slot, run over its buffer in `state`: answers a greeting through
// `links`, then sets the lamp, the shutter state, the input code and the buffer. Returns
// whether the projector has greeted.
bool runReplyParser(PanelState &state, ProjectorLinks &links, int slot);
