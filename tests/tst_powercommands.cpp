/*
 * Tests PanelCommands' power commands against a PanelState and a RecordingProjectorLinks: the
 * confirmation text, which slots receive writes, the power mark, and the countdown from 183 that
 * the test drives by calling countdownTick by hand instead of a timer. init connects slots 0, 13
 * and 23, so a power command makes three writes, logged as S1, F6 and C8. The last test destroys
 * the commands, the state or the links from inside the dialog handler to prove powerOff uses none
 * of them once the question returns.
 */
#include "RecordingProjectorLinks.h"
#include "commands/PanelCommands.h"
#include "common/Dialogs.h"
#include "state/PanelState.h"

#include <QtTest>
#include <memory>

class TestPowerCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<PanelState> m_state;
    // Owned here so a test can destroy it in the middle of a call.
    std::unique_ptr<RecordingProjectorLinks> m_links;
    // A QPointer becomes null when the object is deleted, so cleanup's delete is harmless after a
    // test has already deleted it.
    QPointer<PanelCommands> m_commands;
    // Every request shown, in order, so texts and counts can be checked.
    QList<Dialogs::Request> m_asked;

    void answerDialogs(bool confirm)
    {
        Dialogs::setHandler([this, confirm](const Dialogs::Request &request) {
            m_asked << request;
            return confirm;
        });
    }

    // Ticks until the timer is to stop; returns the number of ticks that kept it running.
    int runCountdownOut()
    {
        int ticks = 0;
        while (m_commands->countdownTick()) {
            ++ticks;
            const int shown = m_state->countdown().toInt();
            if (shown < 0 || ticks > 1000)
                return -1;
        }
        return ticks;
    }

private slots:
    void init()
    {
        m_state = std::make_unique<PanelState>();
        m_links = std::make_unique<RecordingProjectorLinks>();
        // Three connected slots spread over the three rows, so each command is expected to write
        // three times.
        m_links->setConnected(0, true);
        m_links->setConnected(13, true);
        m_links->setConnected(23, true);
        m_commands = new PanelCommands(*m_state, *m_links);
        m_asked.clear();
    }

    void cleanup()
    {
        delete m_commands;
        // The handler captures this test object, so it is removed before the next test.
        Dialogs::setHandler({});
    }

    void powerOffAsksWithTheExactTexts()
    {
        answerDialogs(false);
        m_commands->powerOff(nullptr);
        QCOMPARE(m_asked.size(), 1);
        const Dialogs::Request &request = m_asked.first();
        QCOMPARE(request.kind, Dialogs::Request::Kind::Confirm);
        // 12 spaces, the 12-character question and 17 spaces make the 41 characters checked next.
        QCOMPARE(request.text, QString(12, u' ') + QStringLiteral("電源をOFFにしますか？") + QString(17, u' '));
        QCOMPARE(request.text.size(), 41);
        QCOMPARE(request.actionCaption, QStringLiteral("\u3000POWER OFF\u3000"));
        QCOMPARE(request.cancelCaption, QStringLiteral("\u3000キャンセル\u3000"));
    }

    void cancelledPowerOffSendsNothingAndChecksPowerOn()
    {
        answerDialogs(false);
        // A cancelled power off leaves the receive field as fillReceiveBuffers set it, sends
        // nothing and marks power as on.
        fillReceiveBuffers(*m_state);
        QVERIFY(!m_commands->powerOff(nullptr));
        QVERIFY(m_links->log().isEmpty());
        QCOMPARE(m_state->listenField(0), QByteArray("%1INPT=3"));
        QCOMPARE(m_state->powerMark(), PowerMark::On);
        QVERIFY(!m_state->countdownVisible());
        QVERIFY(!m_commands->countdownRunning());
    }

    void confirmedPowerOffSendsAndCountsDownFrom183ToZero()
    {
        answerDialogs(true);
        QVERIFY(m_commands->powerOff(nullptr));
        // Each connected slot receives exactly one "%1POWR 0\r" and every other slot none.
        for (int slot = 0; slot < Slots::Count; ++slot)
            QCOMPARE(m_links->writes(slot), m_links->isConnected(slot) ? QList<QByteArray>{"%1POWR 0\r"}
                                                                       : QList<QByteArray>{});
        QCOMPARE(m_state->powerMark(), PowerMark::Off);
        QVERIFY(m_state->countdownVisible());
        QCOMPARE(m_state->countdown(), QStringLiteral("183"));

        QVERIFY(m_commands->countdownTick());
        QCOMPARE(m_state->countdown(), QStringLiteral("182"));
        // 181 more ticks reach "1", the next shows "0" and still runs, the one after stops.
        QCOMPARE(runCountdownOut(), 182);
        QCOMPARE(m_state->countdown(), QStringLiteral("0"));
        QVERIFY(!m_commands->countdownRunning());
        // Once stopped at "0" the countdown stays visible, and a further tick changes nothing.
        QVERIFY(m_state->countdownVisible());
        QVERIFY(!m_commands->countdownTick());
        QCOMPARE(m_state->countdown(), QStringLiteral("0"));
    }

    void powerOffFindingTheCountdownStoppedShows183Again()
    {
        answerDialogs(true);
        QVERIFY(m_commands->powerOff(nullptr));
        QVERIFY(runCountdownOut() > 0);
        QCOMPARE(m_state->countdown(), QStringLiteral("0"));

        // After the countdown has stopped, power off starts it from 183 again and writes to the
        // three slots once more.
        m_links->reset();
        QVERIFY(m_commands->powerOff(nullptr));
        QCOMPARE(m_state->countdown(), QStringLiteral("183"));
        QCOMPARE(m_links->totalWrites(), 3);
    }

    // The tick that shows "0" leaves the timer on until the next one: the count is over all
    // the same, so a power off then starts it again from 183.
    void powerOffWhileTheCountdownShowsZeroShows183Again()
    {
        answerDialogs(true);
        QVERIFY(m_commands->powerOff(nullptr));
        for (int i = 0; i < 183; ++i)
            QVERIFY(m_commands->countdownTick());
        QCOMPARE(m_state->countdown(), QStringLiteral("0"));
        QVERIFY(m_commands->powerOff(nullptr));
        QCOMPARE(m_state->countdown(), QStringLiteral("183"));
        QVERIFY(m_commands->countdownTick());
        QCOMPARE(m_state->countdown(), QStringLiteral("182"));
    }

    // While the countdown runs, powerOff returns false and keeps the number, yet the command is
    // still written to the three slots.
    void powerOffDuringARunningCountdownDoesNotRestartIt()
    {
        answerDialogs(true);
        QVERIFY(m_commands->powerOff(nullptr));
        for (int i = 0; i < 10; ++i)
            QVERIFY(m_commands->countdownTick());
        QCOMPARE(m_state->countdown(), QStringLiteral("173"));

        m_links->reset();
        QVERIFY(!m_commands->powerOff(nullptr)); // the timer is on already
        QCOMPARE(m_state->countdown(), QStringLiteral("173"));
        QCOMPARE(m_links->totalWrites(), 3);
        QVERIFY(m_commands->countdownTick());
        QCOMPARE(m_state->countdown(), QStringLiteral("172"));
    }

    // Power on asks nothing, flushes every slot, writes only to connected ones and leaves the
    // countdown running at 182.
    void powerOnSendsAndChecksPowerOnWithoutTouchingTheCountdown()
    {
        answerDialogs(true);
        QVERIFY(m_commands->powerOff(nullptr));
        QVERIFY(m_commands->countdownTick());
        m_links->reset();
        m_asked.clear();

        m_commands->powerOn();

        QVERIFY(m_asked.isEmpty());
        QCOMPARE(m_state->powerMark(), PowerMark::On);
        QCOMPARE(m_links->log(QStringLiteral("flush")).size(), Slots::Count);
        QCOMPARE(m_links->log(QStringLiteral("write")),
                 (QStringList{QStringLiteral("write S1 %1POWR 1\r"), QStringLiteral("write F6 %1POWR 1\r"),
                              QStringLiteral("write C8 %1POWR 1\r")}));
        QCOMPARE(m_state->countdown(), QStringLiteral("182"));
        QVERIFY(m_commands->countdownRunning());
        QVERIFY(m_state->countdownVisible());
    }

    // Each of the three objects is destroyed, with the question both confirmed and cancelled: six
    // rows.
    void thePanelMayCloseWhileTheQuestionIsOpen_data()
    {
        QTest::addColumn<QString>("destroyed");
        QTest::addColumn<bool>("confirm");
        for (const char *what : {"commands", "state", "links"}) {
            QTest::addRow("%s, confirmed", what) << QString::fromLatin1(what) << true;
            QTest::addRow("%s, cancelled", what) << QString::fromLatin1(what) << false;
        }
    }

    // Nothing may be touched once the question returns: ASan sees any use of what was freed.
    void thePanelMayCloseWhileTheQuestionIsOpen()
    {
        QFETCH(QString, destroyed);
        QFETCH(bool, confirm);
        // The handler frees an object while powerOff is still waiting for the answer.
        Dialogs::setHandler([&](const Dialogs::Request &) {
            if (destroyed == QLatin1String("commands"))
                delete m_commands;
            else if (destroyed == QLatin1String("state"))
                m_state.reset();
            else
                m_links.reset();
            return confirm;
        });

        // A plain copy of the pointer, since the QPointer turns null if the handler deletes the
        // commands.
        PanelCommands *commands = m_commands;
        // In all six cases powerOff returns false.
        QVERIFY(!commands->powerOff(nullptr));

        // Only objects that survived are checked: nothing written, no power mark, no countdown
        // shown.
        if (m_links)
            QVERIFY(m_links->log().isEmpty());
        if (m_state) {
            QCOMPARE(m_state->powerMark(), PowerMark::None);
            QVERIFY(!m_state->countdownVisible());
        }
    }
};

QTEST_GUILESS_MAIN(TestPowerCommands)
#include "tst_powercommands.moc"
