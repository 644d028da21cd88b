#include "FakeSettingsStore.h"
#include "PjlinkRig.h"
#include "TestProjector.h"
#include "pjlink/ProjectorConnections.h"
#include "pjlink/ReplyParser.h"
#include "state/PanelState.h"

#include <QCryptographicHash>
#include <QTcpSocket>
#include <QtTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {

// Addresses 127.0.0.N this program takes its projectors from.
constexpr int FirstHost = 20;
constexpr int LastHost = 149;
constexpr int NetTimeout = 5000;

const QByteArray InputQuery = "%1INPT ?\r";
const QByteArray ShutterQuery = "%1AVMT ?\r";

// Each value selects one misbehaviour, set up in misbehaviour's switch.
enum class Odd { Closes, Restarts, Refused, Silent, Flood, Garbage, RefusePassword, Slow, Split };

} // namespace

Q_DECLARE_METATYPE(Odd)
Q_DECLARE_METATYPE(LampColor)

class TestConnections : public QObject
{
    Q_OBJECT

    FakeSettingsStore m_settings;
    std::unique_ptr<PanelState> m_state;
    std::unique_ptr<ProjectorConnections> m_links;
    std::vector<std::unique_ptr<TestProjector>> m_projectors;
    // Every buffer content per slot as it was before its parser ran, joined.
    std::array<QByteArray, Slots::Count> m_arrived;
    // Longest buffer any parser left behind.
    qsizetype m_longestLeft = 0;
    int m_nextHost = FirstHost;

    // A projector serving `slot`: enabled, its address in the settings.
    TestProjector *addProjector(int slot, const QString &password = {})
    {
        auto projector = std::make_unique<TestProjector>();
        const QString address = PjlinkRig::startOnLoopback(*projector, m_nextHost, LastHost);
        if (address.isEmpty())
            qFatal("no free loopback address for a test projector");
        // The next search starts after the last octet taken: from .20 it moves on to .21.
        m_nextHost = QHostAddress(address).toIPv4Address() % 256 + 1;
        projector->setPassword(password);
        m_settings.addresses[slot] = address;
        m_settings.passwords[slot] = password;
        m_settings.enabledFlags[slot] = true;
        m_projectors.push_back(std::move(projector));
        return m_projectors.back().get();
    }

    // An address where nothing listens.
    QString deadAddress()
    {
        // A probe takes a free address and is then stopped, so nothing listens there. m_nextHost
        // moves past the address, so no later projector reuses it.
        TestProjector probe;
        const QString address = PjlinkRig::startOnLoopback(probe, m_nextHost, LastHost);
        m_nextHost = QHostAddress(address).toIPv4Address() % 256 + 1;
        probe.stop();
        return address;
    }

    // Connected and greeted: a query sent before a password projector's greeting is answered
    // would be refused.
    bool waitConnected(const QList<int> &which)
    {
        return QTest::qWaitFor([&] {
            for (int slot : which)
                if (!m_links->isConnected(slot) || !m_arrived[slot].contains("PJLINK "))
                    return false;
            return true;
        }, NetTimeout);
    }

    // Ticks, then waits until each of `slots` has received its answer to that tick's query.
    bool tickAndSettle(const QList<int> &which)
    {
        // Chosen from the oval before the tick: green means the tick sends the input query.
        const QByteArray reply = m_state->sendingOval() == OvalColor::Green ? "%1INPT=" : "%1AVMT=";
        // Cleared first, so a reply from an earlier tick cannot satisfy this wait.
        for (int slot : which)
            m_arrived[slot].clear();
        m_links->tick();
        return QTest::qWaitFor([&] {
            for (int slot : which)
                if (!m_arrived[slot].contains(reply))
                    return false;
            return true;
        }, NetTimeout);
    }

private slots:
    void init()
    {
        // A fresh store for each test, installed before the state and the connections are built.
        m_settings = FakeSettingsStore();
        SettingsStore::install(&m_settings);
        m_state = std::make_unique<PanelState>();
        m_arrived = {};
        m_longestLeft = 0;
        m_nextHost = FirstHost;
        // Connected before the parser, so this sees each buffer as it arrived.
        connect(m_state.get(), &PanelState::listenFieldChanged, this, [this](int slot) {
            m_arrived[slot] += m_state->listenField(slot) + '|';
        });
        // Built between the two listeners, so its own handler runs after the first and before the
        // second.
        m_links = std::make_unique<ProjectorConnections>(*m_state);
        connect(m_state.get(), &PanelState::listenFieldChanged, this, [this](int slot) {
            m_longestLeft = std::max(m_longestLeft, m_state->listenField(slot).size());
        });
    }

    void cleanup()
    {
        // The connections go before the projectors and before the state they were built on.
        m_links.reset();
        m_projectors.clear();
        m_state.reset();
        SettingsStore::install(nullptr);
    }

    void sockets()
    {
        for (int slot = 0; slot < Slots::Count; ++slot) {
            // Each socket is named "TCPSocket" followed by its slot's code.
            QCOMPARE(m_links->socket(slot)->objectName(), QStringLiteral("TCPSocket") + Slots::code(slot));
            QVERIFY(!m_links->isConnected(slot));
        }
    }

    // The answer goes out once, before anything else, however the greeting arrives.
    void authentication_data()
    {
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("split");
        QTest::addColumn<QByteArray>("answer");
        // Each expected answer is 32 hex characters of digest, then the ERST query and a CR.
        const QByteArray jbmia = "5d8409bc1c3fa39749434aa3a5c38682%1ERST ?\r";
        const QByteArray lanternix = "fd50203937fd42a3b095f63069f2f91d%1ERST ?\r";
        QTest::newRow("JBMIA whole") << "JBMIAProjectorLink" << 0 << jbmia;
        // split is where the greeting is cut in two, with the halves sent 40 ms apart; 0 sends it
        // whole.
        QTest::newRow("JBMIA split in the seed") << "JBMIAProjectorLink" << 13 << jbmia;
        QTest::newRow("lanternix whole") << "lanternix" << 0 << lanternix;
        QTest::newRow("lanternix split in the greeting") << "lanternix" << 4 << lanternix;
        QTest::newRow("lanternix CR apart") << "lanternix" << 17 << lanternix;
    }
    void authentication()
    {
        QFETCH(QString, password);
        QFETCH(int, split);
        QFETCH(QByteArray, answer);

        TestProjector *projector = addProjector(4, password);
        projector->setSeed("498e4a67");
        projector->setSplitAt(split);
        projector->setSplitDelay(40);
        projector->setShutter("31");

        m_links->tick(); // connects; the next tick asks for the shutter
        QVERIFY(waitConnected({4}));
        // Exactly the password answer, sent once.
        QTRY_COMPARE(projector->received(), answer);
        QTRY_VERIFY(m_arrived[4].contains("%1ERST=000000"));
        // Anything written after the ERST reply came in would stand before this query.
        QVERIFY(tickAndSettle({4}));
        QCOMPARE(projector->received(), answer + ShutterQuery);
        QCOMPARE(m_state->lamp(4), LampColor::Black);
        // One connection only: a split greeting must not cause a reconnect.
        QCOMPARE(projector->acceptedCount(), 1);
    }

    void connectAndPoll()
    {
        TestProjector *s1 = addProjector(0);
        TestProjector *f5 = addProjector(12, QStringLiteral("lanternix"));
        TestProjector *off = addProjector(5);
        // Slot 5 has a listening projector but is disabled, so it must never be connected or
        // shown.
        m_settings.enabledFlags[5] = false;
        const QString dead = deadAddress();
        m_settings.addresses[7] = dead;
        m_settings.enabledFlags[7] = true;
        const QString s1Address = m_settings.addresses[0];

        QCOMPARE(m_state->sendingOval(), OvalColor::Green);
        m_links->tick();
        // The tick itself switches the oval, here from green to yellow.
        QCOMPARE(m_state->sendingOval(), OvalColor::Yellow);
        QCOMPARE(m_state->connectText(0), QStringLiteral("UNConnect : ") + s1Address);
        QCOMPARE(m_state->connectText(7), QStringLiteral("UNConnect : ") + dead);
        QCOMPARE(m_state->connectText(5), QString());
        QVERIFY(waitConnected({0, 12}));
        QCOMPARE(m_state->connectText(0), QStringLiteral("Connected : ") + s1Address);
        QVERIFY(m_state->statusVisible(0));
        QVERIFY(m_state->statusVisible(12));
        QVERIFY(!m_state->statusVisible(7));
        QVERIFY(!m_state->statusVisible(5));

        // Let the F5 answer go out before the queries are counted.
        const QByteArray answer = f5->received();
        // 41 bytes: 32 digest characters, the 8-byte ERST query and the CR.
        QTRY_COMPARE(f5->received().size(), 41);

        QByteArray s1Expected;
        // Each entry is the oval after one tick. The oval alternates, so the queries go input,
        // shutter, input, shutter.
        const QList<OvalColor> ovals{OvalColor::Green, OvalColor::Yellow, OvalColor::Green, OvalColor::Yellow};
        for (const OvalColor after : ovals) {
            const QByteArray query = m_state->sendingOval() == OvalColor::Green ? InputQuery : ShutterQuery;
            QVERIFY(tickAndSettle({0, 12}));
            QCOMPARE(m_state->sendingOval(), after);
            s1Expected += query;
            QCOMPARE(s1->received(), s1Expected);
            // After F5's 41-byte answer, its bytes must match S1's queries exactly.
            QCOMPARE(f5->received().mid(41), s1Expected);
            QCOMPARE(m_state->connectText(7), QStringLiteral("UNConnect : ") + dead);
            QCOMPARE(m_state->lamp(7), LampColor::Grey);
        }
        Q_UNUSED(answer);
        QCOMPARE(m_state->lamp(0), LampColor::Yellow);
        QCOMPARE(m_state->signalCode(0), QStringLiteral("D1"));
        QCOMPARE(m_state->signalCode(12), QStringLiteral("D1"));
        QCOMPARE(off->acceptedCount(), 0);
        QCOMPARE(off->received(), QByteArray());
        QCOMPARE(m_state->connectText(5), QString());

        // A fresh panel's dot is green: its first query asks for the input.
        m_state->setSendingOval(OvalColor::Green);
        QVERIFY(tickAndSettle({0}));
        QVERIFY(s1->received().endsWith(InputQuery));
    }

    // What each projector state shows on the tile, end to end.
    void replies_data()
    {
        QTest::addColumn<QByteArray>("power");
        QTest::addColumn<QByteArray>("shutter");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("powerFault");
        QTest::addColumn<LampColor>("lamp");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("code");

        QTest::newRow("open, A1") << QByteArray("1") << QByteArray("30") << QByteArray("11") << false << LampColor::Yellow << "1" << "A1";
        QTest::newRow("closed, A2") << QByteArray("1") << QByteArray("31") << QByteArray("12") << false << LampColor::Black << "0" << "A2";
        QTest::newRow("V1") << QByteArray("1") << QByteArray("31") << QByteArray("21") << false << LampColor::Black << "0" << "V1";
        QTest::newRow("D1") << QByteArray("1") << QByteArray("30") << QByteArray("31") << false << LampColor::Yellow << "1" << "D1";
        QTest::newRow("D2") << QByteArray("1") << QByteArray("30") << QByteArray("32") << false << LampColor::Yellow << "1" << "D2";
        QTest::newRow("D3") << QByteArray("1") << QByteArray("30") << QByteArray("33") << false << LampColor::Yellow << "1" << "D3";
        QTest::newRow("D4") << QByteArray("1") << QByteArray("30") << QByteArray("34") << false << LampColor::Yellow << "1" << "D4";
        // Switched off: both queries answer ERR3.
        QTest::newRow("off: XX") << QByteArray("0") << QByteArray("30") << QByteArray("31") << false << LampColor::Grey << "0" << "XX";
        // The power command of a failing projector answers ERR4; the shutter state stays.
        QTest::newRow("power error") << QByteArray("1") << QByteArray("30") << QByteArray("34") << true << LampColor::Red << "1" << "D4";
    }
    void replies()
    {
        QFETCH(QByteArray, power);
        QFETCH(QByteArray, shutter);
        QFETCH(QByteArray, input);
        QFETCH(bool, powerFault);
        QFETCH(LampColor, lamp);
        QFETCH(QString, now);
        QFETCH(QString, code);

        const int slot = 19; // C4, position 20
        TestProjector *projector = addProjector(slot, QStringLiteral("JBMIAProjectorLink"));
        projector->setPower(power);
        projector->setShutter(shutter);
        projector->setInput(input);
        projector->setPowerFault(powerFault);

        m_links->tick();
        QVERIFY(waitConnected({slot}));
        QVERIFY(tickAndSettle({slot})); // shutter
        QVERIFY(tickAndSettle({slot})); // input
        // ERR4 comes only in reply to a power command, so one is written directly.
        if (powerFault) {
            m_arrived[slot].clear();
            m_links->write(slot, PJLink::commandLine("%1POWR 1"));
            QTRY_VERIFY(m_arrived[slot].contains("%1POWR="));
        }
        QCOMPARE(m_state->lamp(slot), lamp);
        QCOMPARE(m_state->now(slot), now);
        QCOMPARE(m_state->signalCode(slot), code);
        // One character per slot, all '0' except this slot, which takes its now value: "1" at
        // index 19.
        QString all(Slots::Count, u'0');
        all[slot] = now.at(0);
        QCOMPARE(m_state->nowAll(), all);
    }

    // A projector that misbehaves never stops the panel or another slot, and is taken up
    // again once it behaves.
    void misbehaviour_data()
    {
        QTest::addColumn<Odd>("odd");
        QTest::newRow("closes") << Odd::Closes;
        QTest::newRow("restarts") << Odd::Restarts;
        QTest::newRow("refuses the connection") << Odd::Refused;
        QTest::newRow("never answers") << Odd::Silent;
        QTest::newRow("floods") << Odd::Flood;
        QTest::newRow("sends garbage") << Odd::Garbage;
        QTest::newRow("refuses the password") << Odd::RefusePassword;
        QTest::newRow("slow") << Odd::Slow;
        QTest::newRow("split replies") << Odd::Split;
    }
    void misbehaviour()
    {
        QFETCH(Odd, odd);
        const int bad = 0;
        const int good = 1;
        TestProjector *healthy = addProjector(good, QStringLiteral("lanternix"));
        healthy->setShutter("31");
        healthy->setInput("33");
        TestProjector *projector = addProjector(bad, QStringLiteral("JBMIAProjectorLink"));
        projector->setInput("12");
        // Saved before Refused stops the projector, so it can be started again on the same
        // address.
        const QHostAddress badAddress = projector->address();

        switch (odd) {
        case Odd::Closes: projector->setCloseAfter(1); break;
        case Odd::Restarts: break;
        case Odd::Refused: projector->stop(); break;
        case Odd::Silent: projector->setSilent(true); break;
        case Odd::Flood: projector->setFlood(true); break;
        case Odd::Garbage: projector->setGarbage(true); break;
        case Odd::RefusePassword: projector->setRefusePassword(true); break;
        case Odd::Slow: projector->setReplyDelay(1500); break;
        case Odd::Split:
            projector->setSplitAt(5);
            projector->setSplitDelay(20);
            break;
        }

        m_links->tick();
        QVERIFY(waitConnected({good}));
        // Each of the six ticks must settle the good slot, and no parser may leave more than
        // MaxBuffer.
        for (int i = 0; i < 6; ++i) {
            // For Restarts the projector serves two ticks and is stopped before the third.
            if (odd == Odd::Restarts && i == 2)
                projector->stop();
            QVERIFY(tickAndSettle({good}));
            QVERIFY(m_longestLeft <= ReplyParser::MaxBuffer);
        }
        QCOMPARE(m_state->lamp(good), LampColor::Black);
        QCOMPARE(m_state->signalCode(good), QStringLiteral("D3"));
        if (odd == Odd::Restarts || odd == Odd::Refused) {
            QCOMPARE(m_state->connectText(bad), QStringLiteral("UNConnect : ") + badAddress.toString());
            QCOMPARE(m_state->lamp(bad), LampColor::Grey);
        }
        if (odd == Odd::Silent || odd == Odd::Garbage || odd == Odd::RefusePassword) {
            QCOMPARE(m_state->lamp(bad), LampColor::Grey);
            // No valid reply ever reached the bad slot, so its lamp stays grey and its code shows
            // X1.
            QCOMPARE(m_state->signalCode(bad), QStringLiteral("X1"));
        }
        if (odd == Odd::Flood)
            QVERIFY(m_arrived[bad].size() > 8 * ReplyParser::MaxBuffer);
        if (odd == Odd::Closes || odd == Odd::RefusePassword)
            QVERIFY(projector->acceptedCount() >= 2); // taken up again every time

        // Back to normal.
        projector->setCloseAfter(-1);
        projector->setSilent(false);
        projector->setFlood(false);
        projector->setGarbage(false);
        projector->setRefusePassword(false);
        projector->setReplyDelay(0);
        // These modes keep the connection open; dropping it makes the panel connect again to the
        // projector, which now behaves.
        if (odd == Odd::Silent || odd == Odd::Flood || odd == Odd::Slow)
            projector->dropConnections();
        // Refused and Restarts left the projector stopped.
        if (!projector->isListening())
            QVERIFY(projector->start(badAddress));

        const bool recovered = QTest::qWaitFor([&] {
            if (!tickAndSettle({good}))
                return false;
            QTest::qWait(60); // the split projector's second chunks
            return m_state->lamp(bad) == LampColor::Yellow && m_state->signalCode(bad) == u"A2";
        }, 3 * NetTimeout);
        QVERIFY(recovered);
        QCOMPARE(m_state->connectText(bad), QStringLiteral("Connected : ") + badAddress.toString());
        QCOMPARE(m_state->lamp(good), LampColor::Black);
        // Slot 0 (input 12, shutter open) shows '1'; slot 1 is closed, so every other slot shows
        // '0'.
        QCOMPARE(m_state->nowAll(), QStringLiteral("100000000000000000000000"));
        QVERIFY(m_longestLeft <= ReplyParser::MaxBuffer);
    }

    void allTwentyFour()
    {
        const QByteArray inputs[] = {"11", "12", "21", "31", "32", "33", "34"};
        const QString codes[] = {"A1", "A2", "V1", "D1", "D2", "D3", "D4"};
        QList<int> all;
        QString mask;
        for (int slot = 0; slot < Slots::Count; ++slot) {
            TestProjector *p = addProjector(slot, QStringLiteral("secret-") + Slots::code(slot));
            // Distinct seeds give each slot a distinct digest.
            p->setSeed(QByteArray::number(12345600 + slot));
            // Slots 0, 3, 6 and so on are closed (31); the others are open.
            p->setShutter(slot % 3 ? "30" : "31");
            p->setInput(inputs[slot % 7]);
            all.append(slot);
            mask += slot % 3 ? u'1' : u'0';
        }
        m_links->tick();
        QVERIFY(waitConnected(all));
        QVERIFY(tickAndSettle(all));
        QVERIFY(tickAndSettle(all));
        QCOMPARE(m_state->nowAll(), mask);
        for (int slot = 0; slot < Slots::Count; ++slot) {
            QCOMPARE(m_state->connectText(slot), QStringLiteral("Connected : ") + m_settings.addresses[slot]);
            QCOMPARE(m_state->lamp(slot), slot % 3 ? LampColor::Yellow : LampColor::Black);
            QCOMPARE(m_state->signalCode(slot), codes[slot % 7]);
            // Recomputes the answer as the MD5 hex of the seed followed by the UTF-8 password.
            const QByteArray digest = QCryptographicHash::hash(QByteArray::number(12345600 + slot)
                                                                   + m_settings.passwords[slot].toUtf8(),
                                                               QCryptographicHash::Md5)
                                          .toHex();
            // Exactly three lines: the answer, then the shutter and input queries, with nothing
            // else.
            QCOMPARE(m_projectors[slot]->receivedLines(),
                     (QList<QByteArray>{digest + "%1ERST ?", "%1AVMT ?", "%1INPT ?"}));
        }
    }

    void portClose()
    {
        TestProjector *s3 = addProjector(2);
        TestProjector *c8 = addProjector(23);
        m_links->tick();
        QVERIFY(waitConnected({2, 23}));
        QVERIFY(tickAndSettle({2, 23}));
        const QString s3Text = m_state->connectText(2);

        m_links->portClose();
        QVERIFY(!m_links->isConnected(2));
        QVERIFY(!m_links->isConnected(23));
        // The projectors see their connections closed.
        QTRY_COMPARE(s3->connectionCount(), 0);
        QTRY_COMPARE(c8->connectionCount(), 0);
        // Closing leaves the connect text, the status and the lamp as they were.
        QCOMPARE(m_state->connectText(2), s3Text);
        QVERIFY(m_state->statusVisible(2));
        QCOMPARE(m_state->lamp(2), LampColor::Yellow);
        m_links->portClose(); // nothing left to close
        // Only the one shutter query was ever sent; portClose writes nothing.
        QCOMPARE(s3->received(), ShutterQuery);
    }

    // A projector that greets late: no poll query may go out before the password answer,
    // or the projector refuses it and hangs up. The slot waits for the greeting instead.
    void nothingGoesOutBeforeTheGreetingIsAnswered()
    {
        TestProjector *s2 = addProjector(1, QStringLiteral("JBMIAProjectorLink"));
        s2->setSeed("498e4a67");
        s2->setReplyDelay(300);
        m_links->tick();
        QTRY_VERIFY(m_links->socket(1)->state() == QAbstractSocket::ConnectedState);
        QVERIFY(!m_links->isConnected(1)); // not greeted yet
        m_links->tick();                   // too early for a query
        QVERIFY(waitConnected({1}));
        QVERIFY(tickAndSettle({1}));
        QVERIFY(m_links->isConnected(1));
        // The early tick made no new connection.
        QCOMPARE(s2->acceptedCount(), 1);
        QVERIFY(s2->received().startsWith("5d8409bc1c3fa39749434aa3a5c38682%1ERST ?\r"));
    }

    // A greeting that does not come whole within the wait holds nothing up for good: the slot
    // then counts as connected and is polled on the same connection, never made again for
    // being slow.
    void aLateGreeterIsPolled_data()
    {
        QTest::addColumn<int>("greetingDelay");
        QTest::addColumn<int>("splitAt");
        QTest::addColumn<bool>("showsState"); // its replies come whole, so they show

        // The 4.5 s delay is inside the wait, so the slot is not reconnected for being slow.
        QTest::newRow("greets after 4.5 s") << 4500 << 0 << true;
        // The poll empties the buffer between the two halves of "PJLINK 0".
        QTest::newRow("greeting split across a tick") << 0 << 4 << false;
    }
    void aLateGreeterIsPolled()
    {
        QFETCH(int, greetingDelay);
        QFETCH(int, splitAt);
        QFETCH(bool, showsState);

        TestProjector *s2 = addProjector(1); // no password
        s2->setGreetingDelay(greetingDelay);
        s2->setSplitAt(splitAt);
        // The second half comes 1.5 s later, after at least one poll tick.
        s2->setSplitDelay(1500);
        QTimer poll; // as the panel's: once a second
        poll.setInterval(1000);
        connect(&poll, &QTimer::timeout, m_links.get(), &ProjectorConnections::tick);
        m_links->tick();
        poll.start();

        // Both queries must reach the projector over the one accepted connection.
        QTRY_VERIFY_WITH_TIMEOUT(s2->receivedLines().contains("%1INPT ?")
                                     && s2->receivedLines().contains("%1AVMT ?"), 4 * NetTimeout);
        if (showsState) {
            QTRY_COMPARE_WITH_TIMEOUT(m_state->lamp(1), LampColor::Yellow, NetTimeout);
            QTRY_COMPARE_WITH_TIMEOUT(m_state->signalCode(1), QStringLiteral("D1"), NetTimeout);
        }
        // A slow greeting never leads to a second connection.
        QCOMPARE(s2->acceptedCount(), 1);
        QCOMPARE(m_state->connectText(1), QStringLiteral("Connected : ") + m_settings.addresses[1]);
    }

    // A peer that takes nothing in cannot make us queue without end: it is dropped, and the
    // next poll connects afresh.
    void aPeerThatDoesNotReadIsDropped()
    {
        TestProjector *f1 = addProjector(8);
        m_links->tick();
        QVERIFY(waitConnected({8}));
        const QByteArray line = PJLink::commandLine("%1AVMT 30");
        for (int k = 0; k < 10000 && m_links->isConnected(8); ++k)
            m_links->write(8, line); // without returning to the event loop: nothing leaves
        // Writing past MaxQueuedBytes drops the link instead of queueing more.
        QVERIFY(!m_links->isConnected(8));
        QVERIFY(m_links->socket(8)->bytesToWrite() <= ProjectorConnections::MaxQueuedBytes);
        QTRY_COMPARE(f1->connectionCount(), 0);
        // The next tick connects afresh.
        m_links->tick();
        QVERIFY(waitConnected({8}));
    }

    // An attempt that hangs is given up after the connect timeout and started again.
    void hangingConnectIsRetried()
    {
        // A listener that never accepts, with its one-place queue taken: further SYNs go unanswered.
        const QString address = deadAddress();
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        const int one = 1;
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(ProjectorConnections::Port);
        sa.sin_addr.s_addr = htonl(QHostAddress(address).toIPv4Address());
        QVERIFY(::bind(fd, reinterpret_cast<sockaddr *>(&sa), sizeof sa) == 0);
        // Backlog 0 plus the filler connection leaves the slot's connect pending.
        QVERIFY(::listen(fd, 0) == 0);
        QTcpSocket filler;
        filler.connectToHost(address, ProjectorConnections::Port);
        QTRY_VERIFY(filler.state() == QAbstractSocket::ConnectedState);

        m_settings.addresses[6] = address;
        m_settings.enabledFlags[6] = true;
        // 300 ms keeps the test short; the waits below rely on it.
        m_links->setConnectTimeout(300);
        QTcpSocket *socket = m_links->socket(6);
        m_links->tick();
        QTest::qWait(100);
        // Some systems complete such a connect, in which case nothing here can hang.
        if (socket->state() != QAbstractSocket::ConnectingState) {
            ::close(fd);
            QSKIP("this system answers connects beyond the listen queue");
        }
        QSignalSpy states(socket, &QAbstractSocket::stateChanged);
        m_links->tick(); // still within the timeout: left to run
        QCOMPARE(states.count(), 0);
        QCOMPARE(m_state->connectText(6), QStringLiteral("UNConnect : ") + address);
        // 350 ms is longer than the 300 ms connect timeout.
        QTest::qWait(350);
        m_links->tick(); // timed out: dropped and started again
        QVERIFY(states.count() >= 2);
        // The first change is to unconnected: the attempt is dropped before a new one starts.
        QCOMPARE(states.first().first().value<QAbstractSocket::SocketState>(), QAbstractSocket::UnconnectedState);
        QVERIFY(socket->state() != QAbstractSocket::UnconnectedState);
        // Aborted before the listener closes, so the socket stops trying first.
        m_links->socket(6)->abort();
        ::close(fd);
    }
};

QTEST_GUILESS_MAIN(TestConnections)
#include "tst_connections.moc"
