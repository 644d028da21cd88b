/*
 * Tests SlotInputMenu, which adds an input submenu to a connected slot's context menu and, when an
 * item is chosen, flushes that slot, empties its listen field, asks for confirmation through
 * Dialogs and then writes one input command. The fake links and a listenFieldChanged hook append
 * to one shared log, and the Dialogs handler adds "dialog" to it, so one comparison checks both
 * order and target. Each test starts from init with every slot connected and every listen field
 * filled. The answer callback runs inside the dialog and can change connection state before
 * replying, which stands in for the poll.
 */
#include "common/Dialogs.h"
#include "common/Inputs.h"
#include "common/Slots.h"
#include "pjlink/ProjectorLinks.h"
#include "slotmenu/SlotInputMenu.h"
#include "state/PanelState.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QtTest>

#include <array>
#include <functional>
#include <memory>

namespace {

// Records every call in one log, so order and target can be checked together.
class FakeLinksSlotMenu : public ProjectorLinks
{
public:
    // Per-slot flags returned by isConnected; init sets them all true and tests clear single
    // slots.
    std::array<bool, Slots::Count> connected{};
    // When set, flush and write also append here; init points it at the test's log so their
    // entries interleave with listen and dialog entries.
    QStringList *log = nullptr;
    // Every write is kept as slot and bytes, apart from the log, so tests can compare exact
    // targets and payloads.
    QList<QPair<int, QByteArray>> writes;
    QList<int> flushes;

    bool isConnected(int slot) const override { return connected[slot]; }
    void flush(int slot) override
    {
        flushes << slot;
        if (log)
            *log << QStringLiteral("flush %1").arg(slot);
    }
    // Logged with the bytes as Latin-1 text, so the entry includes the trailing CR, e.g. "write 3
    // %1INPT 32\r".
    void write(int slot, const QByteArray &bytes) override
    {
        writes << qMakePair(slot, bytes);
        if (log)
            *log << QStringLiteral("write %1 %2").arg(slot).arg(QString::fromLatin1(bytes));
    }
};

// Caption padding: one QChar(0x3000) when ideographic is true, then blanks ASCII spaces; pad(true,
// 6) is 7 characters, so the A1 button is 7 + 9 + 7 = 23 long.
QString pad(bool ideographic, int blanks)
{
    return (ideographic ? QString(QChar(0x3000)) : QString()) + QString(blanks, u' ');
}

// A non-empty listen field planted in every slot, so a test can see which slot's field the menu
// empties.
const QByteArray Junk = "%1ERST=000000\r";

} // namespace

class TestSlotMenu : public QObject
{
    Q_OBJECT

    FakeLinksSlotMenu links;
    // Recreated in init; menu is built from *state, so cleanup resets menu before state.
    std::unique_ptr<PanelState> state;
    std::unique_ptr<SlotInputMenu> menu;
    QStringList log;
    // Every request passed to the dialog handler, in order.
    QList<Dialogs::Request> asked;
    // What the operator does: runs inside the dialog, then answers.
    std::function<bool()> answer;

    // The six actions of the submenu the slot offers, or none.
    QList<QAction *> offered(int slot, QMenu &base)
    {
        // The submenu is taken as the base's last action, so a platform item added earlier does
        // not hide it; an empty base or a last action without a menu gives an empty list.
        menu->constructContextualMenu(slot, &base);
        if (base.actions().isEmpty() || !base.actions().last()->menu())
            return {};
        return base.actions().last()->menu()->actions();
    }

    QAction *itemFor(int slot, QMenu &base, int input)
    {
        const QList<QAction *> items = offered(slot, base);
        // Null instead of indexing when the submenu is missing or does not hold exactly
        // Inputs::Count items, so the caller's QVERIFY fails rather than crashing.
        return items.size() == Inputs::Count ? items[input] : nullptr;
    }

private slots:
    void init()
    {
        // Clears flags, writes and flushes; log is null after this and is pointed at the test's
        // log below.
        links = FakeLinksSlotMenu();
        links.connected.fill(true);
        log.clear();
        links.log = &log;
        asked.clear();
        state = std::make_unique<PanelState>();
        for (int s = 0; s < Slots::Count; ++s) {
            // Every slot gets Junk and a connected status text, so tests can tell which field is
            // emptied and whether a status change matters.
            state->setListenField(s, Junk);
            state->setConnectText(s, QStringLiteral("Connected : 127.0.0.%1").arg(s + 1));
        }
        // Logs each change with the field read back from state, so emptying slot 3 logs "listen 3
        // \"\"".
        connect(state.get(), &PanelState::listenFieldChanged, this, [this](int slot) {
            log << QStringLiteral("listen %1 \"%2\"")
                       .arg(slot)
                       .arg(QString::fromLatin1(state->listenField(slot)));
        });
        menu = std::make_unique<SlotInputMenu>(links, *state);
        answer = [] { return true; };
        // The operator: records the request, logs "dialog" at the moment of asking, then returns
        // answer(), which may change connection state first.
        Dialogs::setHandler([this](const Dialogs::Request &r) {
            asked << r;
            log << QStringLiteral("dialog");
            return answer();
        });
    }

    void cleanup()
    {
        // The handler captures this, so it is cleared before the next test.
        Dialogs::setHandler({});
        menu.reset();
        state.reset();
    }

    void everySlotSwitchesOnlyItself_data()
    {
        // One row per slot, named by its code, so a failure names the slot.
        QTest::addColumn<int>("slot");
        for (int s = 0; s < Slots::Count; ++s)
            QTest::newRow(qPrintable(Slots::code(s))) << s;
    }

    void everySlotSwitchesOnlyItself()
    {
        QFETCH(int, slot);

        // Not connected: the base menu stays as the platform gave it.
        links.connected[slot] = false;
        QMenu idle;
        QAction *platformItem = idle.addAction(QStringLiteral("x"));
        QCOMPARE(menu->constructContextualMenu(slot, &idle), false);
        // The platform item must be the only action left; the return value is false here and for a
        // connected slot.
        QCOMPARE(idle.actions(), QList<QAction *>{platformItem});

        // Connected: one submenu with the six captions, in order, as plain text.
        links.connected[slot] = true;
        QMenu base;
        QCOMPARE(menu->constructContextualMenu(slot, &base), false);
        // A connected slot adds exactly one action to an empty base, and that action carries the
        // submenu.
        QCOMPARE(base.actions().size(), 1);
        QMenu *sub = base.actions().first()->menu();
        QVERIFY(sub);
        QCOMPARE(sub->title(), QStringLiteral("入力切替"));
        QCOMPARE(sub->actions().size(), Inputs::Count);
        for (int i = 0; i < Inputs::Count; ++i)
            QCOMPARE(sub->actions()[i]->text(), Inputs::caption(i));

        // Confirmed "D2  DIGITAL 2  HDMI": flush, empty, ask, then the one line to this slot.
        QAction *d2 = sub->actions()[3];
        // Item 3 is D2; its caption is checked so the expected line below matches the item used.
        QCOMPARE(d2->text(), QStringLiteral("D2  DIGITAL 2  HDMI"));
        QCOMPARE(menu->contextualMenuAction(slot, QStringLiteral("PJ"), d2), false);
        // The slot is flushed and its field emptied before the question, and the D2 line is
        // written only after the answer.
        QCOMPARE(log, (QStringList{QStringLiteral("flush %1").arg(slot),
                                   QStringLiteral("listen %1 \"\"").arg(slot),
                                   QStringLiteral("dialog"),
                                   QStringLiteral("write %1 %2").arg(slot).arg("%1INPT 32\r")}));
        // Only the chosen slot's field is emptied; every other slot keeps Junk.
        for (int s = 0; s < Slots::Count; ++s)
            QCOMPARE(state->listenField(s), s == slot ? QByteArray() : Junk);

        // Cancelled: the flush and the emptying stand, nothing is written.
        links.writes.clear();
        // Refills the field and clears the log, so the cancelled run's own flush and emptying
        // show.
        state->setListenField(slot, Junk);
        log.clear();
        answer = [] { return false; };
        QCOMPARE(menu->contextualMenuAction(slot, QStringLiteral("PJ"), d2), false);
        QCOMPARE(log, (QStringList{QStringLiteral("flush %1").arg(slot),
                                   QStringLiteral("listen %1 \"\"").arg(slot),
                                   QStringLiteral("dialog")}));
        QVERIFY(links.writes.isEmpty());
    }

    void dialogTexts_data()
    {
        QTest::addColumn<int>("input");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("length");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("message");

        // Rows give input index, button caption and its length, the line written, and the
        // question; rows with the QChar(0x3000) lead use fewer spaces, e.g. D3 has plain spaces
        // and is 2 + 28 + 2 = 32.
        QTest::newRow("A1") << 0 << pad(true, 6) + "A1  RGB 1" + pad(true, 6) << 23
                            << QByteArray("%1INPT 11\r")
                            << QStringLiteral("PJ-17の入力をA1  RGB 1に切り替えますか？");
        QTest::newRow("A2") << 1 << pad(true, 6) + "A2  RGB 2" + pad(true, 6) << 23
                            << QByteArray("%1INPT 12\r")
                            << QStringLiteral("PJ-17の入力をA2  RGB 2に切り替えますか？");
        QTest::newRow("D1") << 2 << pad(false, 6) + "D1  DIGITAL 1  DVI-D" + pad(false, 5) << 31
                            << QByteArray("%1INPT 31\r")
                            << QStringLiteral("PJ-17の入力をD1  DIGITAL 1  DVI-Dに切り替えますか？");
        QTest::newRow("D2") << 3 << pad(true, 5) + "D2  DIGITAL 2  HDMI" + pad(true, 5) << 31
                            << QByteArray("%1INPT 32\r")
                            << QStringLiteral("PJ-17の入力をD2  DIGITAL 2  HDMIに切り替えますか？");
        QTest::newRow("D3") << 4 << pad(false, 2) + "D3  DIGITAL 3  SDI or D-Link" + pad(false, 2)
                            << 32 << QByteArray("%1INPT 33\r")
                            << QStringLiteral(
                                   "PJ-17の入力をD3  DIGITAL 3  SDI or D-Linkに切り替えますか？");
        QTest::newRow("D4") << 5 << pad(true, 4) + "D4  DIGITAL 4  SDI" + pad(true, 4) << 28
                            << QByteArray("%1INPT 34\r")
                            << QStringLiteral("PJ-17の入力をD4  DIGITAL 4  SDIに切り替えますか？");
    }

    void dialogTexts()
    {
        QFETCH(int, input);
        QFETCH(QString, button);
        QFETCH(int, length);
        QFETCH(QByteArray, line);
        QFETCH(QString, message);

        // C1 is looked up by code, so the test follows Slots' ordering.
        const int c1 = Slots::indexOf(QStringLiteral("C1"));
        QMenu base;
        QAction *item = itemFor(c1, base, input);
        QVERIFY(item);
        menu->contextualMenuAction(c1, QStringLiteral("PJ-17"), item);

        QCOMPARE(asked.size(), 1);
        const Dialogs::Request &r = asked.first();
        QCOMPARE(r.kind, Dialogs::Request::Kind::Confirm);
        // The length is compared on its own, so a padding mistake shows as a count.
        QCOMPARE(r.actionCaption.size(), length);
        QCOMPARE(r.actionCaption, button);
        QCOMPARE(r.cancelCaption, QString(QChar(0x3000)) + "キャンセル" + QChar(0x3000));
        QCOMPARE(r.text, message);
        QCOMPARE(r.text.back(), QChar(0xFF1F));
        // Exactly one line, to C1 alone.
        QCOMPARE(links.writes, (QList<QPair<int, QByteArray>>{{c1, line}}));
    }

    void emptyNameStartsTheQuestion()
    {
        QMenu base;
        // With an empty name, nothing comes before the fixed part of the question.
        menu->contextualMenuAction(0, QString(), itemFor(0, base, 0));
        QCOMPARE(asked.size(), 1);
        QVERIFY(asked.first().text.startsWith(QStringLiteral("の入力を")));
    }

    // A style may put "&" into the shown text; the choice still goes by the item's data.
    void choiceGoesByDataNotText()
    {
        QMenu base;
        QAction *item = itemFor(5, base, 4);
        // The write and the question, which shows D3's caption without the '&', both follow the
        // item's data; the target is slot 5 as passed.
        item->setText(QStringLiteral("&D3  DIGITAL 3  SDI or D-Link"));
        menu->contextualMenuAction(5, QStringLiteral("PJ-06"), item);
        QCOMPARE(links.writes, (QList<QPair<int, QByteArray>>{{5, "%1INPT 33\r"}}));
        QCOMPARE(asked.first().text,
                 QStringLiteral("PJ-06の入力をD3  DIGITAL 3  SDI or D-Linkに切り替えますか？"));
    }

    // An item that is none of ours: the way is cleared all the same, but nothing is asked or sent.
    void foreignItemAsksNothing()
    {
        QAction foreign(QStringLiteral("A1  RGB 1"));
        // Same text and data as A1, yet not an action of the submenu, so text and data alone do
        // not make an item ours.
        foreign.setData(0);
        QCOMPARE(menu->contextualMenuAction(2, QStringLiteral("PJ-03"), &foreign), false);
        // The flush and the emptying happen before the item is checked.
        QCOMPARE(log, (QStringList{"flush 2", "listen 2 \"\""}));
        QVERIFY(asked.isEmpty());
    }

    // Lost while asking: what counts is whether the slot is connected when the operator answers,
    // on whichever connection.
    void lostWhileAsking_data()
    {
        QTest::addColumn<bool>("reconnected");
        QTest::newRow("still down") << false;
        QTest::newRow("new connection already up") << true;
    }

    void lostWhileAsking()
    {
        QFETCH(bool, reconnected);
        const int slot = 12;
        QMenu base;
        QAction *item = itemFor(slot, base, 0);
        // Runs during the dialog: the slot goes down and, in one row, comes up again before the
        // answer returns true.
        answer = [&] {
            // What the poll does meanwhile: marks the slot and, maybe, connects it anew.
            links.connected[slot] = false;
            state->setConnectText(slot, QStringLiteral("UNConnect : 127.0.0.13"));
            if (reconnected) {
                links.connected[slot] = true;
                state->setConnectText(slot, QStringLiteral("Connected : 127.0.0.13"));
            }
            return true;
        };
        menu->contextualMenuAction(slot, QStringLiteral("PJ-13"), item);
        QCOMPARE(asked.size(), 1);
        using Writes = QList<QPair<int, QByteArray>>;
        // A write is expected only when the slot is connected as the answer comes back.
        const Writes expected = reconnected ? Writes{{slot, "%1INPT 11\r"}} : Writes{};
        QCOMPARE(links.writes, expected);
    }

    // Another slot's status changing during the wait does not stop the write.
    void otherSlotChangingDoesNotMatter()
    {
        QMenu base;
        QAction *item = itemFor(3, base, 1);
        answer = [&] {
            // Slot 4 going down during the dialog must not block the write to slot 3.
            links.connected[4] = false;
            state->setConnectText(4, QStringLiteral("UNConnect : 127.0.0.5"));
            return true;
        };
        menu->contextualMenuAction(3, QStringLiteral("PJ-04"), item);
        QCOMPARE(links.writes, (QList<QPair<int, QByteArray>>{{3, "%1INPT 12\r"}}));
    }

    // The panel is torn down while the dialog waits: the handler must touch nothing afterwards
    // (the sanitizer build turns any access into a failure).
    void panelGoneWhileAsking()
    {
        auto owner = std::make_unique<QObject>();
        auto ownLinks = std::make_unique<FakeLinksSlotMenu>();
        ownLinks->connected.fill(true);
        auto ownState = std::make_unique<PanelState>();
        // Every object is owned here so the dialog callback can destroy all of them; owner is the
        // menu's parent.
        auto ownMenu = std::make_unique<SlotInputMenu>(*ownLinks, *ownState, owner.get());

        QMenu base;
        ownMenu->constructContextualMenu(7, &base);
        QAction *item = base.actions().first()->menu()->actions()[2];
        // The whole panel, menu first, is destroyed inside the dialog before the answer returns.
        answer = [&] {
            ownMenu.reset();
            owner.reset();
            ownState.reset();
            ownLinks.reset();
            return true;
        };
        // Kept raw because ownMenu is null by the time the call returns.
        SlotInputMenu *raw = ownMenu.get();
        // The call must return false without touching the destroyed menu, state or links.
        QCOMPARE(raw->contextualMenuAction(7, QStringLiteral("PJ-08"), item), false);
        // Confirms the callback ran and the links are gone.
        QVERIFY(!ownLinks);
    }
};

QTEST_MAIN(TestSlotMenu)
#include "tst_slotmenu.moc"
