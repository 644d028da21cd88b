/*
 * Simulates a PJLink class 1 projector over TCP. accept builds a Session for each socket and
 * queues the greeting. readFrom splits incoming bytes at CR into lines for handleLine, which
 * checks the MD5 login once and passes commands to answer. Every outgoing message, and the final
 * close, goes through send or sendClose into the session's chunk queue, and pump drains that queue
 * in order, waiting on the single-shot sendTimer for each delayed chunk. Sessions live in
 * m_sessions keyed by socket, and forget is the only place that removes one, so handlers look a
 * session up again after anything that may have closed it.
 */
#include "TestProjector.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace {

constexpr qsizetype MaxLine = 136;                // longest PJLink line, CR included
constexpr qint64 FloodBacklog = 64 * 1024;         // a flood never queues more than this
constexpr int FloodIntervalMs = 2;

// Eight random lowercase hex digits, the length of the seed the greeting carries.
QByteArray randomSeed()
{
    static const char hex[] = "0123456789abcdef";
    QByteArray seed;
    for (int i = 0; i < 8; ++i)
        seed += hex[QRandomGenerator::global()->bounded(16)];
    return seed;
}

bool isKnownInput(const QByteArray &input)
{
    // The inputs INPT accepts; main checks --input against the same seven codes.
    static const QList<QByteArray> inputs{"11", "12", "21", "31", "32", "33", "34"};
    return inputs.contains(input);
}

} // namespace

struct TestProjector::Session
{
    struct Chunk
    {
        QByteArray bytes;
        int delayMs = 0;
        bool close = false;
    };

    QTcpSocket *socket = nullptr;
    QByteArray pending;
    QByteArray seed;
    bool authenticated = false;
    bool closing = false; // nothing more is answered once a close is queued
    int answered = 0;
    QList<Chunk> queue;
    QTimer *sendTimer = nullptr;
    QTimer *floodTimer = nullptr;
};

TestProjector::TestProjector(QObject *parent)
    : QObject(parent)
    , m_server(new QTcpServer(this))
{
    connect(m_server, &QTcpServer::newConnection, this, &TestProjector::accept);
}

TestProjector::~TestProjector()
{
    stop();
}

bool TestProjector::isLoopback(const QHostAddress &address)
{
    bool ok = false;
    const quint32 ip = address.toIPv4Address(&ok);
    return ok && address.protocol() == QAbstractSocket::IPv4Protocol && (ip >> 24) == 127;
}

bool TestProjector::start(const QHostAddress &address, quint16 port)
{
    if (!isLoopback(address))
        return false;
    // Restarting drops the old listener first; m_address changes only once listen succeeds.
    if (m_server->isListening())
        m_server->close();
    if (!m_server->listen(address, port))
        return false;
    m_address = address;
    return true;
}

void TestProjector::stop()
{
    m_server->close();
    dropConnections();
}

void TestProjector::dropConnections()
{
    // Keys are copied first because forget removes entries from m_sessions. abort may already emit
    // disconnected and forget the socket through the lambda from accept; the explicit forget then
    // finds nothing and returns.
    const auto sockets = m_sessions.keys();
    for (QTcpSocket *socket : sockets) {
        socket->abort();
        forget(socket);
    }
}

bool TestProjector::isListening() const
{
    return m_server->isListening();
}

QList<QByteArray> TestProjector::receivedLines() const
{
    // The piece after the last CR is unfinished, or empty when the data ends in CR: "a\rb" splits
    // to "a" and "b" and yields just "a"; empty data yields no lines.
    QList<QByteArray> lines = m_received.split('\r');
    lines.removeLast(); // the unfinished rest
    return lines;
}

QByteArray TestProjector::junk()
{
    // Near misses of real replies, bytes above 0x7F, a NUL and a line feed.
    static const char bytes[] = "\x00\x81\xfe%1AVMT=3X%1INPT=99%2AVMT=30PJLINK 2 \x8d\x90garbage\n\xff\r";
    return QByteArray(bytes, sizeof bytes - 1);
}

void TestProjector::accept()
{
    // Loops until nextPendingConnection returns null, so every connection waiting when this slot
    // runs is taken.
    while (QTcpSocket *socket = m_server->nextPendingConnection()) {
        ++m_accepted;
        auto session = std::make_shared<Session>();
        session->socket = socket;
        // Parented to the socket, so the deleteLater in forget frees this timer and the flood
        // timer with it.
        session->sendTimer = new QTimer(socket);
        session->sendTimer->setSingleShot(true);
        m_sessions.insert(socket, session);

        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { forget(socket); });
        connect(session->sendTimer, &QTimer::timeout, this, [this, socket] {
            // The lookup fails once forget has run, so a late timeout does nothing; the local
            // shared_ptr keeps the session alive through pump even if its close forgets the
            // session.
            if (auto s = m_sessions.value(socket)) {
                // The chunk at the front has waited its delay.
                if (!s->queue.isEmpty())
                    s->queue.front().delayMs = 0;
                pump(*s);
            }
        });
        emit clientConnected();

        // A silent projector sends no greeting and gets no flood timer, and readFrom ignores what
        // it receives.
        if (m_silent)
            continue;
        if (m_password.isEmpty()) {
            session->authenticated = true;
            send(*session, "PJLINK 0\r", m_greetingDelay);
        } else {
            // handleLine builds the expected login hash from this seed, so it is kept per session.
            session->seed = m_seed.isEmpty() ? randomSeed() : m_seed;
            send(*session, "PJLINK 1 " + session->seed + '\r', m_greetingDelay);
        }
        // The close is queued behind the greeting, so the greeting still goes out, with its
        // delays, before the disconnect.
        if (m_closeAfter == 0)
            sendClose(*session);
        if (m_flood) {
            session->floodTimer = new QTimer(socket);
            session->floodTimer->setInterval(FloodIntervalMs);
            connect(session->floodTimer, &QTimer::timeout, this, [this, socket] {
                if (auto s = m_sessions.value(socket))
                    flood(*s);
            });
            session->floodTimer->start();
        }
    }
}

// Reached from the disconnected signal and from dropConnections; a failed remove means the socket
// was already forgotten, so clientDisconnected is emitted once per connection.
void TestProjector::forget(QTcpSocket *socket)
{
    if (!m_sessions.remove(socket))
        return;
    // Cuts every connection from the socket to this object, so no readyRead or disconnected
    // reaches a handler for a socket about to be deleted.
    socket->disconnect(this);
    socket->deleteLater();
    emit clientDisconnected();
}

void TestProjector::readFrom(QTcpSocket *socket)
{
    // Bytes are recorded before the session check, so input to a silent projector still shows in
    // received().
    const QByteArray bytes = socket->readAll();
    m_received += bytes;
    // The tool may run for days: keep the recent bytes only.
    if (m_received.size() > MaxReceivedKept)
        m_received.remove(0, m_received.size() - MaxReceivedKept);
    emit dataReceived(bytes);

    // A strong copy: handleLine may close the socket, and a disconnected emitted during that call
    // removes the hash entry while the session is still used below.
    auto session = m_sessions.value(socket);
    if (!session || m_silent)
        return;
    session->pending += bytes;
    for (;;) {
        const qsizetype cr = session->pending.indexOf('\r');
        if (cr < 0)
            break;
        const QByteArray line = session->pending.left(cr);
        session->pending.remove(0, cr + 1);
        handleLine(*session, line);
        // Once a close is queued or the session is gone, any further complete lines in pending are
        // left unhandled.
        if (session->closing || !m_sessions.contains(socket))
            return;
    }
    // No PJLink line is this long: drop it rather than keep growing.
    if (session->pending.size() > MaxLine)
        session->pending.clear();
}

void TestProjector::handleLine(Session &session, QByteArray line)
{
    if (session.closing)
        return;
    // The first line must begin with the 32 hex digits of MD5(seed + password), and whatever
    // follows is handled as a command, so "<hash>%1POWR ?" both logs in and queries power.
    if (!session.authenticated) {
        const QByteArray expected = QCryptographicHash::hash(session.seed + m_password.toUtf8(),
                                                             QCryptographicHash::Md5)
                                        .toHex();
        if (m_refusePassword || !line.startsWith(expected)) {
            send(session, "PJLINK ERRA\r");
            sendClose(session);
            return;
        }
        session.authenticated = true;
        line.remove(0, expected.size());
    }

    // answer returns empty for lines not starting with '%', so the reply is only "\r" and nothing
    // is sent, yet the line still counts toward closeAfter.
    const QByteArray reply = m_garbage ? junk() : answer(line) + '\r';
    if (reply.size() > 1)
        send(session, reply);
    emit commandAnswered(line, reply);
    ++session.answered;
    // With closeAfter 3 the close follows the third answer; 0 was handled in accept, and negative
    // values never match.
    if (m_closeAfter > 0 && session.answered == m_closeAfter)
        sendClose(session);
}

// Parses "%1", a four-letter name, a blank and a parameter: "%1POWR 1" gives name "POWR",
// parameter "1" and reply "%1POWR=OK". Lines that fail this but start with '%' get ERR1 under a %1
// prefix, so "%2AVMT ?" gives "%1AVMT=ERR1".
QByteArray TestProjector::answer(const QByteArray &command)
{
    // "%1" + four letters + blank + parameter.
    if (command.size() < 8 || !command.startsWith("%1") || command.at(6) != ' ')
        return command.startsWith('%') ? QByteArray("%1") + command.mid(2, 4) + "=ERR1" : QByteArray();
    const QByteArray name = command.mid(2, 4);
    const QByteArray param = command.mid(7);
    const QByteArray head = "%1" + name + '=';
    const bool query = param == "?";
    // INPT and AVMT need power on; POWR and ERST answer in either state.
    const bool on = m_power == "1";

    if (name == "POWR") {
        if (m_powerFault)
            return head + "ERR4";
        if (query)
            return head + m_power;
        if (param != "0" && param != "1")
            return head + "ERR2";
        m_power = param;
        return head + "OK";
    }
    // The parameter is checked before power, so "%1INPT 99" is ERR2 even with power off, while a
    // query with power off is ERR3.
    if (name == "INPT") {
        if (!query && !isKnownInput(param))
            return head + "ERR2";
        if (!on)
            return head + "ERR3";
        if (query)
            return head + m_input;
        m_input = param;
        return head + "OK";
    }
    if (name == "AVMT") {
        static const QList<QByteArray> settings{"10", "11", "20", "21", "30", "31"};
        if (!query && !settings.contains(param))
            return head + "ERR2";
        if (!on)
            return head + "ERR3";
        if (query)
            return head + m_shutter;
        m_shutter = param;
        return head + "OK";
    }
    if (name == "ERST") {
        if (!query)
            return head + "ERR2";
        return head + m_errorStatus;
    }
    return head + "ERR1";
}

void TestProjector::send(Session &session, const QByteArray &bytes, int extraDelayMs)
{
    const int delay = m_replyDelay + extraDelayMs;
    // With splitAt 4, "%1POWR=1\r" goes out as "%1PO" after the reply delay, then "WR=1\r" after
    // splitDelay, counted from when the first chunk is written.
    if (m_splitAt > 0 && bytes.size() > m_splitAt) {
        session.queue.append({bytes.left(m_splitAt), delay, false});
        session.queue.append({bytes.mid(m_splitAt), m_splitDelay, false});
    } else {
        session.queue.append({bytes, delay, false});
    }
    pump(session);
}

void TestProjector::sendClose(Session &session)
{
    session.closing = true;
    session.queue.append({{}, 0, true});
    pump(session);
}

void TestProjector::pump(Session &session)
{
    QTcpSocket *socket = session.socket;
    // An active timer blocks everything behind the front chunk, which keeps chunks in order; the
    // timeout lambda zeroes the front delay so the next pump writes it.
    while (!session.queue.isEmpty() && !session.sendTimer->isActive()) {
        const Session::Chunk chunk = session.queue.front();
        if (chunk.delayMs > 0) {
            session.sendTimer->start(chunk.delayMs);
            return;
        }
        session.queue.removeFirst();
        if (chunk.close) {
            // Lets what is queued go out first; the disconnected signal forgets the session.
            socket->disconnectFromHost();
            return;
        }
        socket->write(chunk.bytes);
    }
}

void TestProjector::flood(Session &session)
{
    // Skips a tick while more than FloodBacklog bytes wait unsent, so a client that stops reading
    // does not make the write buffer grow without bound.
    if (session.socket->bytesToWrite() > FloodBacklog)
        return;
    QByteArray chunk;
    // junk is repeated until the chunk holds at least 4096 bytes.
    while (chunk.size() < 4096)
        chunk += junk();
    session.socket->write(chunk);
    m_junkSent += chunk.size();
}
