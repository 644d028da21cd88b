#include "pjlink/ProjectorConnections.h"

#include "common/SettingsStore.h"
#include "pjlink/ReplyParser.h"
#include "pjlink/Send.h"
#include "state/PanelState.h"

#include <QTcpSocket>

namespace {

const QByteArray InputQuery = PJLink::commandLine("%1INPT ?");
const QByteArray ShutterQuery = PJLink::commandLine("%1AVMT ?");

// What arrives is moved out at every readyRead; this only bounds a burst between two reads.
constexpr qint64 SocketReadBuffer = 64 * 1024;

QString storeAddress(int slot)
{
    const SettingsStore *store = SettingsStore::current();
    return store ? store->address(slot) : QString();
}

bool storeEnabled(int slot)
{
    const SettingsStore *store = SettingsStore::current();
    return store && store->enabled(slot);
}

} // namespace

bool runReplyParser(PanelState &state, ProjectorLinks &links, int slot)
{
    const QByteArray buffer = state.listenField(slot);
    if (buffer.isEmpty())
        return false;
    const SettingsStore *store = SettingsStore::current();
    const ReplyParser::Result result =
        ReplyParser::parse(buffer, store ? store->password(slot) : QString());

    for (const QByteArray &answer : result.answers) {
        links.flush(slot);
        links.write(slot, answer);
    }
    if (result.lamp)
        state.setLamp(slot, *result.lamp);
    if (result.now)
        state.setNow(slot, *result.now);
    if (result.signalCode)
        state.setSignalCode(slot, *result.signalCode);
    // Runs this parser once more, over what is left; that run finds nothing new.
    state.setListenField(slot, result.buffer);
    return result.greeted;
}

ProjectorConnections::ProjectorConnections(PanelState &state, QObject *parent)
    : QObject(parent)
    , m_state(state)
{
    for (int slot = 0; slot < Slots::Count; ++slot) {
        auto *socket = new QTcpSocket(this);
        socket->setObjectName(QStringLiteral("TCPSocket") + Slots::code(slot));
        socket->setReadBufferSize(SocketReadBuffer);
        connect(socket, &QTcpSocket::readyRead, this, [this, slot] { onReadyRead(slot); });
        connect(socket, &QTcpSocket::connected, this, [this, slot] { onConnected(slot); });
        m_sockets[slot] = socket;
    }
    connect(&m_state, &PanelState::listenFieldChanged, this, [this](int slot) {
        if (runReplyParser(m_state, *this, slot))
            m_greeted[slot] = true;
    });
}

ProjectorConnections::~ProjectorConnections()
{
    for (QTcpSocket *socket : m_sockets) {
        socket->disconnect(this);
        socket->abort();
    }
}

bool ProjectorConnections::socketConnected(int slot) const
{
    return m_sockets[slot]->state() == QAbstractSocket::ConnectedState;
}

bool ProjectorConnections::isConnected(int slot) const
{
    // Until the projector has greeted (and been answered) a query or command would come
    // before the password answer, and the projector would refuse it and hang up.
    return socketConnected(slot) && m_greeted[slot];
}

void ProjectorConnections::endOverdueGreetingWait(int slot)
{
    // A greeting that never came whole (late, or emptied away by a tick half-received) must
    // not keep the slot from being polled: after the wait it counts as connected. A
    // projector that still wants its password then refuses, hangs up and is connected anew.
    if (socketConnected(slot) && !m_greeted[slot] && m_greetingWait[slot].isValid()
        && m_greetingWait[slot].hasExpired(m_greetingWaitMs))
        m_greeted[slot] = true;
}

void ProjectorConnections::flush(int slot)
{
    if (socketConnected(slot))
        m_sockets[slot]->flush();
}

void ProjectorConnections::write(int slot, const QByteArray &bytes)
{
    // Bytes written during a connect would go out before the password answer. (The answer
    // itself is written here too, before the slot counts as connected.)
    if (!socketConnected(slot))
        return;
    QTcpSocket *socket = m_sockets[slot];
    // A peer that stops reading (or provokes answers faster than it takes them) must not
    // make us queue without end: drop it; the next poll connects afresh.
    if (socket->bytesToWrite() + bytes.size() > MaxQueuedBytes) {
        socket->abort();
        return;
    }
    socket->write(bytes);
}

void ProjectorConnections::tick()
{
    for (int slot = 0; slot < Slots::Count; ++slot) {
        endOverdueGreetingWait(slot);
        if (!storeEnabled(slot) || socketConnected(slot))
            continue;
        const QString address = storeAddress(slot);
        m_state.setConnectText(slot, QStringLiteral("UNConnect : ") + address);
        m_state.setLamp(slot, LampColor::Grey);
        connectSlot(slot, address);
    }

    PJLink::clearAllWays(m_state, *this);
    // The dot turns before the query goes out: it shows which query comes next.
    const bool askInput = m_state.sendingOval() == OvalColor::Green;
    m_state.setSendingOval(askInput ? OvalColor::Yellow : OvalColor::Green);
    PJLink::writeToConnected(m_state, *this, askInput ? InputQuery : ShutterQuery);
}

void ProjectorConnections::connectSlot(int slot, const QString &address)
{
    QTcpSocket *socket = m_sockets[slot];
    const auto state = socket->state();
    const bool pending = state == QAbstractSocket::HostLookupState
                         || state == QAbstractSocket::ConnectingState;
    // A pending attempt to the same address gets a few seconds; an unreachable projector
    // would otherwise hold its slot for the system's connect timeout.
    if (pending && socket->peerName() == address && m_connectStarted[slot].isValid()
        && !m_connectStarted[slot].hasExpired(m_connectTimeoutMs))
        return;
    if (state != QAbstractSocket::UnconnectedState)
        socket->abort();
    m_connectStarted[slot].start();
    m_greetingWait[slot].invalidate();
    m_greeted[slot] = false;
    socket->connectToHost(address, Port);
}

void ProjectorConnections::portClose()
{
    for (int slot = 0; slot < Slots::Count; ++slot)
        if (socketConnected(slot))
            m_sockets[slot]->close();
}

void ProjectorConnections::onConnected(int slot)
{
    m_greetingWait[slot].start();
    m_state.setConnectText(slot, QStringLiteral("Connected : ") + storeAddress(slot));
    m_state.setStatusVisible(slot, true);
}

void ProjectorConnections::onReadyRead(int slot)
{
    m_state.appendListenField(slot, m_sockets[slot]->readAll());
}
