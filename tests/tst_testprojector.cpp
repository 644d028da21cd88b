/*
 * Tests TestProjector, a PJLink fake projector server, both as a class and as a command-line tool
 * started with QProcess. Client is a bare QTcpSocket that gathers every received byte and cuts out
 * CR-terminated lines, so tests see exactly what the server sent. Servers are started on a
 * loopback address from PjlinkRig::startOnLoopback, with FirstHost and LastHost as bounds. The
 * tests cover which addresses may be served, greeting and password checks, replies and remembered
 * state, and the misbehaviour switches.
 */
#include "PjlinkRig.h"
#include "TestProjector.h"

#include <QCryptographicHash>
#include <QProcess>
#include <QTcpSocket>
#include <QtTest>

namespace {

// Bounds passed to PjlinkRig::startOnLoopback by every test that starts a server.
constexpr int FirstHost = 150;
constexpr int LastHost = 199;

// A bare client: what it sends is exactly what the projector must have received.
struct Client
{
    QTcpSocket socket;
    QByteArray got;

    explicit Client(const QHostAddress &address)
    {
        // Every arrival is appended to got, so fragments from split or delayed sends join before
        // lines are cut.
        QObject::connect(&socket, &QTcpSocket::readyRead, &socket, [this] { got += socket.readAll(); });
        socket.connectToHost(address, TestProjector::DefaultPort);
    }
    // Waits for `count` more CR-terminated lines and returns them.
    QList<QByteArray> lines(int count)
    {
        // Waits up to 3000 ms for count CRs; on timeout returns empty, which fails the caller's
        // comparison. Lines come back without the CR and leave got, so "A\rB\rC" with count 2
        // gives A and B and keeps "C".
        if (!QTest::qWaitFor([&] { return got.count('\r') >= count; }, 3000))
            return {};
        QList<QByteArray> out;
        for (int i = 0; i < count && got.contains('\r'); ++i) {
            const qsizetype cr = got.indexOf('\r');
            out.append(got.left(cr));
            got.remove(0, cr + 1);
        }
        return out;
    }
};

} // namespace

class TestTestProjector : public QObject
{
    Q_OBJECT

private slots:
    void loopbackOnly_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("served");
        // Only 127.x.x.x IPv4 addresses are served; the IPv6 loopback and an IPv4-mapped loopback
        // are refused.
        QTest::newRow("127.0.0.1") << "127.0.0.1" << true;
        QTest::newRow("127.255.3.9") << "127.255.3.9" << true;
        QTest::newRow("factory default") << "192.168.0.11" << false;
        QTest::newRow("any") << "0.0.0.0" << false;
        QTest::newRow("128.0.0.1") << "128.0.0.1" << false;
        QTest::newRow("IPv6 loopback") << "::1" << false;
        QTest::newRow("mapped") << "::ffff:127.0.0.1" << false;
    }
    void loopbackOnly()
    {
        QFETCH(QString, address);
        QFETCH(bool, served);
        QCOMPARE(TestProjector::isLoopback(QHostAddress(address)), served);
        // For a refused address, start fails and the server is not listening.
        if (!served) {
            TestProjector projector;
            QVERIFY(!projector.start(QHostAddress(address)));
            QVERIFY(!projector.isListening());
        }
    }

    // The tool refuses these before it opens any socket: nothing here reaches the network.
    void commandLineRefusesOtherAddresses_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("LAN") << QStringList{"192.168.0.11"};
        QTest::newRow("LAN after loopback") << QStringList{"127.0.0.2", "10.0.0.1"};
        QTest::newRow("host name") << QStringList{"localhost"};
        QTest::newRow("none") << QStringList{};
    }
    void commandLineRefusesOtherAddresses()
    {
        QFETCH(QStringList, arguments);
        QProcess tool;
        // Every list here, including one where a refused address follows a loopback one, makes the
        // tool exit normally with code 2.
        tool.start(QStringLiteral(VANTRELL_TESTPROJECTOR_EXE), arguments);
        QVERIFY(tool.waitForFinished(5000));
        QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tool.exitCode(), 2);
    }

    void commandLineServes()
    {
        TestProjector probe;
        const QString address = PjlinkRig::startOnLoopback(probe, FirstHost, LastHost);
        QVERIFY(!address.isEmpty());
        // The probe only finds a free loopback address and stops, so the tool can bind it.
        probe.stop();
        QProcess tool;
        tool.start(QStringLiteral(VANTRELL_TESTPROJECTOR_EXE),
                   {QStringLiteral("--password"), QStringLiteral("lanternix"), QStringLiteral("--seed"),
                    QStringLiteral("498e4a67"), address});
        // The tool's first output is awaited before the client connects.
        QVERIFY(tool.waitForReadyRead(5000));
        Client client{QHostAddress(address)};
        // With a password, the greeting carries 1 and the seed given on the command line.
        QCOMPARE(client.lines(1), QList<QByteArray>{"PJLINK 1 498e4a67"});
        // The 32 hex characters before the command answer the password; the query then reports
        // input 31.
        client.socket.write("fd50203937fd42a3b095f63069f2f91d%1INPT ?\r");
        QCOMPARE(client.lines(1), QList<QByteArray>{"%1INPT=31"});
        tool.kill();
        tool.waitForFinished();
    }

    // Commands change the state queries report; everything received is kept byte for byte.
    void answersAndRemembers()
    {
        TestProjector projector;
        QVERIFY(!PjlinkRig::startOnLoopback(projector, FirstHost, LastHost).isEmpty());
        Client client(projector.address());
        QCOMPARE(client.lines(1), QList<QByteArray>{"PJLINK 0"});
        const QByteArray sent = "%1AVMT 31\r%1AVMT ?\r%1INPT 34\r%1INPT ?\r%1INPT 99\r%1POWR 0\r%1INPT ?\r"
                                "%1AVMT ?\r%1POWR ?\r%1ERST ?\r%1LAMP ?\r";
        // The first 7 bytes stop inside the first command, so the server must keep a partial line
        // across reads.
        client.socket.write(sent.left(7)); // a command split across arrivals
        QTest::qWait(20);
        client.socket.write(sent.mid(7));
        // One reply per command, in order: sets answer OK, queries report what was set, input 99
        // gives ERR2, and after POWR 0 the input and shutter queries give ERR3.
        QCOMPARE(client.lines(11), (QList<QByteArray>{"%1AVMT=OK", "%1AVMT=31", "%1INPT=OK", "%1INPT=34",
                                                      "%1INPT=ERR2", "%1POWR=OK", "%1INPT=ERR3", "%1AVMT=ERR3",
                                                      "%1POWR=0", "%1ERST=000000", "%1LAMP=ERR1"}));
        // received() holds both writes exactly as sent.
        QCOMPARE(projector.received(), sent);
        QCOMPARE(projector.shutter(), QByteArray("31"));
        QCOMPARE(projector.power(), QByteArray("0"));
    }

    void password_data()
    {
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("refuse");
        QTest::newRow("right") << true << false;
        QTest::newRow("wrong") << false << false;
        QTest::newRow("right but refused") << true << true;
    }
    void password()
    {
        QFETCH(bool, right);
        QFETCH(bool, refuse);
        TestProjector projector;
        QVERIFY(!PjlinkRig::startOnLoopback(projector, FirstHost, LastHost).isEmpty());
        projector.setPassword(QStringLiteral("JBMIAProjectorLink"));
        projector.setSeed("498e4a67");
        // Set before the client connects, so the greeting already carries the seed.
        projector.setRefusePassword(refuse);
        Client client(projector.address());
        QCOMPARE(client.lines(1), QList<QByteArray>{"PJLINK 1 498e4a67"});
        client.socket.write((right ? "5d8409bc1c3fa39749434aa3a5c38682" : "00000000000000000000000000000000")
                            + QByteArray("%1ERST ?\r%1AVMT ?\r"));
        // Only the right answer without refusal gets replies; otherwise the server sends "PJLINK
        // ERRA", closes, and no connection stays.
        if (right && !refuse) {
            QCOMPARE(client.lines(2), (QList<QByteArray>{"%1ERST=000000", "%1AVMT=30"}));
            QCOMPARE(projector.connectionCount(), 1);
        } else {
            QCOMPARE(client.lines(1), QList<QByteArray>{"PJLINK ERRA"});
            QTRY_COMPARE(client.socket.state(), QAbstractSocket::UnconnectedState);
            QCOMPARE(projector.connectionCount(), 0);
        }
    }

    void misbehaviours()
    {
        TestProjector projector;
        QVERIFY(!PjlinkRig::startOnLoopback(projector, FirstHost, LastHost).isEmpty());

        // With splitAt 4 the greeting arrives as its first 4 bytes, then the rest.
        projector.setSplitAt(4);
        {
            Client client(projector.address());
            QTRY_COMPARE(client.got, QByteArray("PJLI"));
            QTRY_COMPARE(client.got, QByteArray("PJLINK 0\r"));
        }
        projector.setSplitAt(0);

        // After one reply the server closes: the second query is never answered and nothing more
        // arrives.
        projector.setCloseAfter(1);
        {
            Client client(projector.address());
            client.socket.write("%1POWR ?\r%1POWR ?\r");
            QCOMPARE(client.lines(2), (QList<QByteArray>{"PJLINK 0", "%1POWR=1"}));
            QTRY_COMPARE(client.socket.state(), QAbstractSocket::UnconnectedState);
            QVERIFY(client.got.isEmpty());
        }
        projector.setCloseAfter(-1);

        // The server still records what it receives but sends nothing, not even the greeting.
        projector.setSilent(true);
        projector.clearReceived();
        {
            Client client(projector.address());
            client.socket.write("%1POWR ?\r");
            QTRY_COMPARE(projector.received(), QByteArray("%1POWR ?\r"));
            QTest::qWait(50);
            QVERIFY(client.got.isEmpty());
        }
        projector.setSilent(false);

        projector.setGarbage(true);
        {
            Client client(projector.address());
            client.socket.write("%1AVMT ?\r");
            // With garbage on, what the client receives ends with junk().
            QTRY_VERIFY(client.got.endsWith(TestProjector::junk()));
        }
        projector.setGarbage(false);

        projector.setFlood(true);
        {
            Client client(projector.address());
            // With flood on, over 100000 bytes arrive without any request.
            QTRY_VERIFY(client.got.size() > 100000);
        }
        // Each client is destroyed at its closing brace, so the server's count must fall back to
        // 0.
        QTRY_COMPARE(projector.connectionCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTestProjector)
#include "tst_testprojector.moc"
