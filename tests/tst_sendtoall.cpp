/*
 * Checks that PJLink::sendToAll drives every projector link in a fixed order, using a
 * RecordingProjectorLinks double that logs each flush, clear and write as text. Tests compare that
 * log, plus the receive buffers in PanelState, against what the send should have done. One test
 * drops a link in the middle of a send, so the connection must be checked at write time.
 */
#include "RecordingProjectorLinks.h"
#include "pjlink/Send.h"
#include "state/PanelState.h"

#include <QtTest>

using Connected = QList<int>;

class TestSendToAll : public QObject
{
    Q_OBJECT

private:
    // Builds one expected log entry per slot, from slot 0 up to Slots::Count - 1, which is the
    // order every pass of the send walks.
    static QStringList allSlots(const QString &prefix)
    {
        QStringList out;
        for (int slot = 0; slot < Slots::Count; ++slot)
            out << prefix + Slots::code(slot);
        return out;
    }

private slots:
    // The rows cover no link, a single last slot, a few scattered slots and every slot, so the
    // writes step can be told apart from the flush and clear passes that always cover all slots.
    void flushesClearsThenWritesConnectedInSlotOrder_data()
    {
        QTest::addColumn<Connected>("connected");
        QTest::newRow("none") << Connected{};
        QTest::newRow("only C8") << Connected{23};
        QTest::newRow("one per row") << Connected{2, 8, 17};
        Connected all;
        for (int slot = 0; slot < Slots::Count; ++slot)
            all << slot;
        QTest::newRow("all 24") << all;
    }

    void flushesClearsThenWritesConnectedInSlotOrder()
    {
        QFETCH(Connected, connected);
        PanelState state;
        RecordingProjectorLinks links;
        links.watch(state);
        fillReceiveBuffers(state);
        // The receive buffers are filled before the send, so the empty listen fields checked at
        // the end show that the clear pass reached every slot, connected or not.
        links.setConnected(connected);

        PJLink::sendToAll(state, links, "%1AVMT 30\r");

        // Every flush, then every clear, then the writes; each pass in slot order.
        QStringList expected = allSlots(QStringLiteral("flush ")) + allSlots(QStringLiteral("clear "));
        for (int slot : connected)
            expected << QStringLiteral("write ") + Slots::code(slot) + QStringLiteral(" %1AVMT 30\r");
        QCOMPARE(links.log(), expected);
        for (int slot = 0; slot < Slots::Count; ++slot)
            QVERIFY(state.listenField(slot).isEmpty());
    }

    void aCommandLineIsTheCommandAndOneCarriageReturn()
    {
        QCOMPARE(PJLink::commandLine("%1INPT 11"), QByteArray::fromHex("2531494E5054203131 0D"));
    }

    // Every lamp shows a different colour, yet each slot gets the same line once, so sendToAll
    // does not filter by lamp.
    void unfilteredSendsWhateverTheLampShows()
    {
        PanelState state;
        RecordingProjectorLinks links;
        links.setAllConnected(true);
        paintLampsInTurn(state);
        PJLink::sendToAll(state, links, "%1POWR 1\r");
        for (int slot = 0; slot < Slots::Count; ++slot)
            QCOMPARE(links.writes(slot), QList<QByteArray>{"%1POWR 1\r"});
    }

    // A write can drop a link (one that does not read is cut off): the next slot is then
    // passed over, and the slots after it still get theirs.
    void aLinkLostDuringTheSendIsPassedOver()
    {
        PanelState state;
        RecordingProjectorLinks links;
        links.setAllConnected(true);
        // The hook runs just before slot 5 is written and cuts slot 6, so a send that took its
        // list of connected slots up front would still write to slot 6.
        links.beforeWrite = [&links](int slot) {
            if (slot == 5)
                links.setConnected(6, false);
        };
        PJLink::sendToAll(state, links, "%1AVMT 31\r");
        for (int slot = 0; slot < Slots::Count; ++slot)
            QCOMPARE(links.writes(slot).size(), slot == 6 ? 0 : 1);
    }
};

QTEST_GUILESS_MAIN(TestSendToAll)
#include "tst_sendtoall.moc"
