/*
 * Tests the PanelCommands shutter actions against a RecordingProjectorLinks double and a
 * PanelState. The all-open and all-close actions send one AVMT line to every connected slot, leave
 * the lamps alone and press their own panel button. The per-slot toggle picks its line from the
 * slot's lamp colour. A toggle on a slot that is out of range does nothing.
 */
#include "RecordingProjectorLinks.h"
#include "commands/PanelCommands.h"
#include "state/PanelState.h"

#include <QtTest>

class TestShutterCommands : public QObject
{
    Q_OBJECT

private slots:
    void allShuttersSendToConnectedAndPressTheirButton_data()
    {
        // open picks the all-open or all-close action. anyConnected chooses between every third
        // slot being dropped and no slot being connected. line is the expected write, and pressed
        // is the button that should end up pressed.
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("anyConnected");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("pressed");
        QTest::newRow("open") << true << true << QByteArray("%1AVMT 30\r") << PanelButtons::AllOpen;
        QTest::newRow("close") << false << true << QByteArray("%1AVMT 31\r") << PanelButtons::AllClose;
        QTest::newRow("open, none connected") << true << false << QByteArray() << PanelButtons::AllOpen;
        QTest::newRow("close, none connected") << false << false << QByteArray() << PanelButtons::AllClose;
    }

    void allShuttersSendToConnectedAndPressTheirButton()
    {
        QFETCH(bool, open);
        QFETCH(bool, anyConnected);
        QFETCH(QByteArray, line);
        QFETCH(int, pressed);

        PanelState state;
        RecordingProjectorLinks links;
        links.watch(state);
        fillReceiveBuffers(state);
        paintLampsInTurn(state);
        for (int slot = 0; slot < Slots::Count; ++slot)
            links.setConnected(slot, anyConnected && slot % 3 != 1);
        state.pressOnly(PanelButtons::preset(3));
        QList<int> buttonWrites;
        // Recording each change signal shows the order of the button changes: the action's button
        // goes down first, then preset 3 is released.
        connect(&state, &PanelState::buttonPressedChanged, this, [&](int b) { buttonWrites << b; });
        PanelCommands commands(state, links);

        open ? commands.allShutterOpen() : commands.allShutterClose();

        QStringList expectedWrites;
        for (int slot = 0; slot < Slots::Count; ++slot)
            if (links.isConnected(slot))
                expectedWrites << QStringLiteral("write ") + Slots::code(slot) + u' ' + QString::fromLatin1(line);
        QCOMPARE(links.log(QStringLiteral("write")), expectedWrites);
        // Flushes and clears cover all 24 slots even when no slot is connected. Only the writes
        // depend on the connection.
        QCOMPARE(links.log(QStringLiteral("flush")).size(), Slots::Count);
        QCOMPARE(links.log(QStringLiteral("clear")).size(), Slots::Count);
        // The buttons change after the commands went out, in the group's order.
        QVERIFY(links.log().last().startsWith(anyConnected ? QStringLiteral("write") : QStringLiteral("clear")));
        for (int b = 0; b < PanelButtons::Count; ++b)
            QCOMPARE(state.buttonPressed(b), b == pressed);
        QCOMPARE(buttonWrites, (QList<int>{pressed, PanelButtons::preset(3)}));
        for (int slot = 0; slot < Slots::Count; ++slot)
            QCOMPARE(state.lamp(slot), lampInTurn(slot));
    }

    // A second press of an already pressed button sends again, and the button stays pressed.
    void allShuttersTwiceSendsTwice()
    {
        PanelState state;
        RecordingProjectorLinks links;
        links.setConnected(4, true);
        PanelCommands commands(state, links);
        commands.allShutterOpen();
        commands.allShutterOpen();
        QCOMPARE(links.writes(4), (QList<QByteArray>{"%1AVMT 30\r", "%1AVMT 30\r"}));
        QVERIFY(state.buttonPressed(PanelButtons::AllOpen));
    }

    void lampToggle_data()
    {
        QTest::addColumn<LampColor>("lamp");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QByteArray>("line");
        // A yellow lamp closes the shutter and a black lamp opens it. Grey and red send nothing. A
        // dropped link gets neither a flush nor a write, whatever the colour.
        QTest::newRow("yellow") << LampColor::Yellow << true << QByteArray("%1AVMT 31\r");
        QTest::newRow("black") << LampColor::Black << true << QByteArray("%1AVMT 30\r");
        QTest::newRow("grey") << LampColor::Grey << true << QByteArray();
        QTest::newRow("red") << LampColor::Red << true << QByteArray();
        QTest::newRow("yellow, dropped") << LampColor::Yellow << false << QByteArray();
        QTest::newRow("black, dropped") << LampColor::Black << false << QByteArray();
    }

    void lampToggle()
    {
        QFETCH(LampColor, lamp);
        QFETCH(bool, connected);
        QFETCH(QByteArray, line);

        const int slot = 12; // F5
        PanelState state;
        RecordingProjectorLinks links;
        // Every receive buffer starts with the same text. A connected toggle clears only its own
        // slot's buffer, and a dropped one leaves that buffer as it was.
        fillReceiveBuffers(state, "%1AVMT=3");
        links.setAllConnected(true);
        links.setConnected(slot, connected);
        state.setLamp(slot, lamp);
        state.pressOnly(PanelButtons::AllClose);
        PanelCommands commands(state, links);

        commands.toggleShutter(slot);

        QCOMPARE(links.writes(slot), line.isEmpty() ? QList<QByteArray>{} : QList<QByteArray>{line});
        QCOMPARE(links.flushes(slot), connected ? 1 : 0);
        QCOMPARE(state.listenField(slot), connected ? QByteArray() : QByteArray("%1AVMT=3"));
        // The toggle does not repaint the lamp, and the pressed all-close button stays pressed.
        QCOMPARE(state.lamp(slot), lamp);
        QVERIFY(state.buttonPressed(PanelButtons::AllClose));
        // No other slot is touched.
        QCOMPARE(links.log().size(), (connected ? 1 : 0) + (line.isEmpty() ? 0 : 1));
        for (int other = 0; other < Slots::Count; ++other)
            if (other != slot)
                QCOMPARE(state.listenField(other), QByteArray("%1AVMT=3"));
    }

    void toggleIgnoresSlotsOutOfRange()
    {
        PanelState state;
        RecordingProjectorLinks links;
        links.setAllConnected(true);
        PanelCommands commands(state, links);
        // Both −1 and Slots::Count fall outside 0 to 23, and neither may reach the links.
        commands.toggleShutter(-1);
        commands.toggleShutter(Slots::Count);
        QVERIFY(links.log().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestShutterCommands)
#include "tst_shuttercommands.moc"
