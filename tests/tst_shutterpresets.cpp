/*
 * Tests ShutterPresets::custum, which either recalls preset n or stores the live shutter states
 * into it, depending on whether Shift is held. Keyboard::setShiftOverride fixes the Shift state
 * for each test. On recall, each connected slot in turn is flushed and cleared, then sent open for
 * '1' and close for '0'. Any other mask character sends nothing. On store, the preset text becomes
 * PanelState::nowAll() and the links are not touched. Either way, the preset's button becomes the
 * only one pressed.
 */
#include "RecordingProjectorLinks.h"
#include "common/Keyboard.h"
#include "presets/ShutterPresets.h"
#include "state/PanelState.h"

#include <QtTest>

using Connected = QList<int>;

class TestShutterPresets : public QObject
{
    Q_OBJECT

    static QList<int> allSlots()
    {
        QList<int> all;
        for (int slot = 0; slot < Slots::Count; ++slot)
            all << slot;
        return all;
    }

private slots:
    // Each test starts with Shift read as released, and cleanup goes back to no override, so a
    // Held state set by one test cannot leak into the next.
    void init() { Keyboard::setShiftOverride(Keyboard::ShiftOverride::Released); }
    void cleanup() { Keyboard::setShiftOverride(Keyboard::ShiftOverride::None); }

    void recallHandlesEachConnectedSlotInTurn_data()
    {
        QTest::addColumn<QString>("mask");
        QTest::addColumn<Connected>("connected");
        QTest::addColumn<QString>("perSlot"); // per slot: o = open, c = close, - = no command

        // 25 characters: the last is ignored.
        QTest::newRow("mixed, all connected")
            << QStringLiteral("10x1 0011Z2100101010110-1") << allSlots() << QStringLiteral("oc-o-ccoo--occocococooc-");
        QTest::newRow("all closed") << PanelState::ClosedMask << allSlots() << QString(24, u'c');
        QTest::newRow("all open") << QString(24, u'1') << allSlots() << QString(24, u'o');
        // A short mask covers only its first slots, and every slot past its end gets no command.
        // An empty mask sends nothing at all.
        QTest::newRow("three characters") << QStringLiteral("1x0") << allSlots() << QStringLiteral("o-c") + QString(21, u'-');
        QTest::newRow("empty") << QString() << allSlots() << QString(24, u'-');
        QTest::newRow("30 characters") << QString(24, u'0') + QString(6, u'1') << allSlots() << QString(24, u'c');
        // The emoji is two UTF-16 units but fills only slot 0, which then gets no command. The 23
        // ones that follow still line up with slots 1 to 23.
        QTest::newRow("wide character counts once")
            << QStringLiteral("\U0001F600") + QString(23, u'1') << allSlots() << QStringLiteral("-") + QString(23, u'o');
        // With only slots 0, 1 and 8 connected, the mask characters at those positions give open,
        // open and close. The disconnected slots are skipped without a flush.
        QTest::newRow("only S1, S2, F1") << QStringLiteral("11") + QString(22, u'0') << Connected{0, 1, 8}
                                         << QStringLiteral("ooc");
        QTest::newRow("only F5") << QString(12, u'x') + QStringLiteral("1") << Connected{12} << QStringLiteral("o");
        QTest::newRow("none connected") << QString(24, u'1') << Connected{} << QString();
    }

    // perSlot lists the commands of the connected slots, in slot order.
    void recallHandlesEachConnectedSlotInTurn()
    {
        QFETCH(QString, mask);
        QFETCH(Connected, connected);
        QFETCH(QString, perSlot);

        PanelState state;
        RecordingProjectorLinks links;
        links.watch(state);
        fillReceiveBuffers(state);
        links.setConnected(connected);
        state.setCustumText(4, mask);

        ShutterPresets::custum(state, links, 4);

        QStringList expected;
        for (int i = 0; i < connected.size(); ++i) {
            const QString code = Slots::code(connected[i]);
            // Unlike sendToAll, recall flushes, clears and writes one slot before it moves to the
            // next. Only connected slots are flushed and cleared.
            expected << QStringLiteral("flush ") + code << QStringLiteral("clear ") + code;
            const QChar what = i < perSlot.size() ? perSlot[i] : u'-';
            if (what == u'o')
                expected << QStringLiteral("write ") + code + QStringLiteral(" %1AVMT 30\r");
            else if (what == u'c')
                expected << QStringLiteral("write ") + code + QStringLiteral(" %1AVMT 31\r");
        }
        QCOMPARE(links.log(), expected);
        for (int slot = 0; slot < Slots::Count; ++slot)
            QCOMPARE(state.listenField(slot).isEmpty(), connected.contains(slot));
        // A recall leaves the stored mask unchanged.
        QCOMPARE(state.custumText(4), mask);
        for (int b = 0; b < PanelButtons::Count; ++b)
            QCOMPARE(state.buttonPressed(b), b == PanelButtons::preset(4));
    }

    void eachPresetUsesItsOwnMaskAndButton_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<bool>("shift");
        for (int n = 1; n <= ShutterPresets::Count; ++n) {
            QTest::addRow("recall %d", n) << n << false;
            QTest::addRow("store %d", n) << n << true;
        }
    }

    void eachPresetUsesItsOwnMaskAndButton()
    {
        QFETCH(int, n);
        QFETCH(bool, shift);
        Keyboard::setShiftOverride(shift ? Keyboard::ShiftOverride::Held : Keyboard::ShiftOverride::Released);

        PanelState state;
        RecordingProjectorLinks links;
        links.watch(state);
        fillReceiveBuffers(state);
        links.setAllConnected(true);
        // Preset m opens slot m - 1 only; the live states open slots 20 and 21.
        for (int m = 1; m <= ShutterPresets::Count; ++m) {
            QString mask(24, u'x');
            mask[m - 1] = u'1';
            state.setCustumText(m, mask);
        }
        state.setNow(20, QStringLiteral("1"));
        state.setNow(21, QStringLiteral("1"));
        const QString nowAll = state.nowAll();
        state.pressOnly(PanelButtons::AllOpen);
        QList<int> buttonWrites;
        connect(&state, &PanelState::buttonPressedChanged, this, [&](int b) { buttonWrites << b; });

        ShutterPresets::custum(state, links, n);

        if (shift) {
            QCOMPARE(state.custumText(n), nowAll);
            QVERIFY(links.log().isEmpty());
            // The receive buffer of slot 0 still holds its filled text, which shows that a store
            // never flushes or clears.
            QCOMPARE(state.listenField(0), QByteArray("%1INPT=3"));
        } else {
            QCOMPARE(links.log(QStringLiteral("write")),
                     QStringList{QStringLiteral("write ") + Slots::code(n - 1) + QStringLiteral(" %1AVMT 30\r")});
            QCOMPARE(links.log(QStringLiteral("flush")).size(), Slots::Count);
        }
        // The store replaces only preset n. Every other mask keeps its '1', and a recall changes
        // no mask.
        for (int m = 1; m <= ShutterPresets::Count; ++m)
            if (m != n || !shift)
                QCOMPARE(state.custumText(m)[m - 1], u'1');
        for (int b = 0; b < PanelButtons::Count; ++b)
            QCOMPARE(state.buttonPressed(b), b == PanelButtons::preset(n));
        // Button changes arrive as the all-open button being released and then preset n being
        // pressed.
        QCOMPARE(buttonWrites, (QList<int>{PanelButtons::AllOpen, PanelButtons::preset(n)}));
    }

    void storeThenRecallSendsTheStoredStates()
    {
        PanelState state;
        RecordingProjectorLinks links;
        links.setConnected(0, true);
        links.setConnected(1, true);
        state.setNow(0, QStringLiteral("1"));
        Keyboard::setShiftOverride(Keyboard::ShiftOverride::Held);
        // With Shift held, preset 2 takes the live states, with slot 0 open. Slot 1 was left at
        // its starting state, which recall then sends as a close.
        ShutterPresets::custum(state, links, 2);
        QVERIFY(links.log().isEmpty());
        Keyboard::setShiftOverride(Keyboard::ShiftOverride::Released);
        ShutterPresets::custum(state, links, 2);
        QCOMPARE(links.writes(0), QList<QByteArray>{"%1AVMT 30\r"});
        QCOMPARE(links.writes(1), QList<QByteArray>{"%1AVMT 31\r"});
    }

    void numbersOutsideOneToTenDoNothing()
    {
        PanelState state;
        RecordingProjectorLinks links;
        links.setAllConnected(true);
        state.pressOnly(PanelButtons::AllClose);
        // Numbers 0 and 11 fall outside 1 to ShutterPresets::Count. They neither send anything nor
        // change the pressed button.
        ShutterPresets::custum(state, links, 0);
        ShutterPresets::custum(state, links, 11);
        QVERIFY(links.log().isEmpty());
        QVERIFY(state.buttonPressed(PanelButtons::AllClose));
    }
};

QTEST_GUILESS_MAIN(TestShutterPresets)
#include "tst_shutterpresets.moc"
