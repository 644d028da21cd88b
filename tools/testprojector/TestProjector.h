#pragma once

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>

class QTcpServer;
class QTcpSocket;

// A PJLink class 1 projector on a loopback address: greets, checks the password, answers
// POWR, INPT, AVMT and ERST queries and commands from state that the commands change, and can
// misbehave in the ways a panel has to survive. Everything it receives is kept byte for byte.
class TestProjector : public QObject
{
    Q_OBJECT

public:
    static constexpr quint16 DefaultPort = 4352;

    explicit TestProjector(QObject *parent = nullptr);
    ~TestProjector() override;

    // IPv4 127.0.0.0/8 only: this projector never serves on a real network.
    static bool isLoopback(const QHostAddress &address);

    // Listens on address:port; false when the address is not loopback or is taken.
    bool start(const QHostAddress &address, quint16 port = DefaultPort);
    // Like a projector switched off: stops listening and drops every connection.
    void stop();
    // Drops every connection but keeps listening.
    void dropConnections();
    bool isListening() const;
    QHostAddress address() const { return m_address; }

    int connectionCount() const { return int(m_sessions.size()); } // open now
    int acceptedCount() const { return m_accepted; }                // since construction

    // Empty: no authentication ("PJLINK 0").
    void setPassword(const QString &password) { m_password = password; }
    QString password() const { return m_password; }
    // The 8 characters of the greeting; empty: a fresh random seed for every connection.
    void setSeed(const QByteArray &seed) { m_seed = seed; }

    // State that commands change. Power "0" or "1"; input "11" .. "34"; shutter "30" open,
    // "31" closed; error status six digits.
    QByteArray power() const { return m_power; }
    void setPower(const QByteArray &power) { m_power = power; }
    QByteArray input() const { return m_input; }
    void setInput(const QByteArray &input) { m_input = input; }
    QByteArray shutter() const { return m_shutter; }
    void setShutter(const QByteArray &shutter) { m_shutter = shutter; }
    QByteArray errorStatus() const { return m_errorStatus; }
    void setErrorStatus(const QByteArray &status) { m_errorStatus = status; }
    // Every power query and command is answered "ERR4" (projector failure).
    void setPowerFault(bool on) { m_powerFault = on; }

    // Misbehaviours.
    // Every message goes out as two chunks, the first `bytes` long, the rest after splitDelay.
    void setSplitAt(int bytes) { m_splitAt = bytes; }
    void setSplitDelay(int ms) { m_splitDelay = ms; }
    // Every reply (the greeting too) waits this long before it goes out.
    void setReplyDelay(int ms) { m_replyDelay = ms; }
    // The greeting waits this long more after the connection is accepted.
    void setGreetingDelay(int ms) { m_greetingDelay = ms; }
    // Closes the connection after answering this many commands; 0 right after the greeting;
    // negative: never.
    void setCloseAfter(int commands) { m_closeAfter = commands; }
    // Accepts connections but never sends a byte.
    void setSilent(bool on) { m_silent = on; }
    // Sends bytes no parser recognises, without pause, for as long as a connection is open.
    void setFlood(bool on) { m_flood = on; }
    // Answers every command with bytes that are no reply.
    void setGarbage(bool on) { m_garbage = on; }
    // Refuses every authentication, right or wrong, with "PJLINK ERRA" and closes.
    void setRefusePassword(bool on) { m_refusePassword = on; }

    // Everything received on all connections since construction or clearReceived(), as
    // received (only the last MaxReceivedKept bytes, for a tool that runs for days).
    static constexpr qsizetype MaxReceivedKept = 4 * 1024 * 1024;
    QByteArray received() const { return m_received; }
    // The complete lines of received(), without their CR.
    QList<QByteArray> receivedLines() const;
    void clearReceived() { m_received.clear(); }
    // Bytes of flood and garbage sent so far.
    qint64 junkSent() const { return m_junkSent; }

    // The bytes a flood or garbage answer consists of.
    static QByteArray junk();

signals:
    void dataReceived(const QByteArray &bytes);
    void commandAnswered(const QByteArray &command, const QByteArray &reply);
    void clientConnected();
    void clientDisconnected();

private:
    struct Session;

    void accept();
    void readFrom(QTcpSocket *socket);
    void handleLine(Session &session, QByteArray line);
    QByteArray answer(const QByteArray &command);
    void send(Session &session, const QByteArray &bytes, int extraDelayMs = 0);
    void sendClose(Session &session);
    void pump(Session &session);
    void flood(Session &session);
    void forget(QTcpSocket *socket);

    QTcpServer *m_server = nullptr;
    QHostAddress m_address;
    QHash<QTcpSocket *, std::shared_ptr<Session>> m_sessions;
    int m_accepted = 0;

    QString m_password;
    QByteArray m_seed;
    QByteArray m_power = "1";
    QByteArray m_input = "31";
    QByteArray m_shutter = "30";
    QByteArray m_errorStatus = "000000";
    bool m_powerFault = false;

    int m_splitAt = 0;
    int m_splitDelay = 50;
    int m_replyDelay = 0;
    int m_greetingDelay = 0;
    int m_closeAfter = -1;
    bool m_silent = false;
    bool m_flood = false;
    bool m_garbage = false;
    bool m_refusePassword = false;

    QByteArray m_received;
    qint64 m_junkSent = 0;
};
