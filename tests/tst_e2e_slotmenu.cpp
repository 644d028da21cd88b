// The input context menu of each projector's name label, end to end: a real control panel
// with 24 loopback test projectors, down to the bytes each one receives.

#include "PanelRig.h"
#include "TestProjector.h"
#include "common/Shutdown.h"
#include "panel/ControlWindow.h"
#include "pjlink/ProjectorConnections.h"
#include "slotmenu/SlotInputMenu.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QtTest>

#include <memory>

namespace {

const HostRange Hosts{1, 1, 60};

// Listed in menu order. A caption's position is the input number itemFor looks up, so 0 is A1, 3
// is D2 and 5 is D4.
const QStringList Captions{
    QStringLiteral("A1  RGB 1"),
    QStringLiteral("A2  RGB 2"),
    QStringLiteral("D1  DIGITAL 1  DVI-D"),
    QStringLiteral("D2  DIGITAL 2  HDMI"),
    QStringLiteral("D3  DIGITAL 3  SDI or D-Link"),
    QStringLiteral("D4  DIGITAL 4  SDI"),
};

// The submenu the slot's label offers, or null when it offers nothing.
QMenu *offered(ControlWindow &w, int slot, QMenu &base)
{
    if (w.PJName_ConstructContextualMenu(slot, &base))
        return nullptr; // the event must be left to the platform
    // Exactly one action, the submenu, is expected. Any other count is treated as nothing offered.
    if (base.actions().size() != 1)
        return nullptr;
    return base.actions().first()->menu();
}

// Finds the item by the input SlotInputMenu attaches to it, not by its text. Returns null when no
// item carries that input.
QAction *itemFor(QMenu *submenu, int input)
{
    for (QAction *a : submenu->actions())
        if (SlotInputMenu::inputOf(a) == input)
            return a;
    return nullptr;
}

} // namespace

class TestE2eSlotMenu : public QObject
{
    Q_OBJECT

    std::unique_ptr<PanelRig> rig;

    ControlWindow &w() { return rig->window(); }

    // Shared data rows: one per slot, each named by its slot code.
    void slotRows()
    {
        QTest::addColumn<int>("slot");
        for (int s = 0; s < Slots::Count; ++s)
            QTest::newRow(qPrintable(Slots::code(s))) << s;
    }

private slots:
    void initTestCase()
    {
        rig = std::make_unique<PanelRig>(Hosts);
        rig->addProjectorsForAllSlots();
    }

    void cleanupTestCase() { rig.reset(); }

    void init()
    {
        // The dialog hook and the default yes answer are reset because switchOneProjector and
        // goneWhileAsking change them.
        rig->onDialog = {};
        rig->confirm = true;
        rig->requests.clear();
        // Every projector starts on input 31, which the label shows as D1, so any later change is
        // visible.
        for (int s = 0; s < Slots::Count; ++s)
            rig->projector(s)->setInput("31");
        // goneWhileAsking may close or destroy the panel. A new panel is opened only in those
        // cases; otherwise the tests reuse the same one.
        if (!rig->hasPanel() || Shutdown::hasRun())
            rig->openPanel();
        QVERIFY(rig->connectAll());
        // Two ticks let each label read its input before the traffic is cleared.
        QVERIFY(rig->ticks(2));
        rig->clearReceived();
    }

    void menuOnlyWhileConnected_data() { slotRows(); }
    void menuOnlyWhileConnected()
    {
        QFETCH(int, slot);
        {
            // Each QMenu lives in its own block, so each check builds its menu into an empty base.
            QMenu base;
            QMenu *submenu = offered(w(), slot, base);
            QVERIFY(submenu);
            QCOMPARE(submenu->title(), QStringLiteral("入力切替"));
            QStringList texts;
            for (const QAction *a : submenu->actions())
                texts << a->text();
            QCOMPARE(texts, Captions);
        }
        QVERIFY(rig->dropConnection(slot));
        {
            QMenu base;
            // Without a connection the call returns false and adds nothing, so there is no menu at
            // all.
            QVERIFY(!w().PJName_ConstructContextualMenu(slot, &base));
            QVERIFY(base.isEmpty());
        }
        // Reconnecting brings the menu back.
        QVERIFY(rig->connectAll());
        QMenu base;
        QVERIFY(offered(w(), slot, base));
    }

    void switchOneProjector_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("confirm");
        for (int s = 0; s < Slots::Count; ++s) {
            QTest::addRow("%s D2", qPrintable(Slots::code(s))) << s << true;
            QTest::addRow("%s cancel", qPrintable(Slots::code(s))) << s << false;
        }
    }
    void switchOneProjector()
    {
        QFETCH(int, slot);
        QFETCH(bool, confirm);
        QMenu base;
        QMenu *submenu = offered(w(), slot, base);
        QVERIFY(submenu);
        // Input 3 is the fourth caption, D2.
        QAction *d2 = itemFor(submenu, 3);
        QVERIFY(d2);
        QCOMPARE(d2->text(), QStringLiteral("D2  DIGITAL 2  HDMI"));
        // The rig answers the confirmation question with this value.
        rig->confirm = confirm;

        // The action returns false whether the question is confirmed or cancelled.
        QVERIFY(!w().PJName_ContextualMenuAction(slot, d2));

        QCOMPARE(rig->requests.size(), 1);
        const Dialogs::Request &asked = rig->requests.first();
        QCOMPARE(asked.kind, Dialogs::Request::Kind::Confirm);
        // The question joins the slot's stored name with the chosen caption.
        QCOMPARE(asked.text, rig->store.names[slot] + QStringLiteral("の入力をD2  DIGITAL 2  HDMIに切り替えますか？"));
        QCOMPARE(asked.actionCaption, QStringLiteral("\u3000     D2  DIGITAL 2  HDMI\u3000     "));
        QCOMPARE(asked.cancelCaption, QStringLiteral("　キャンセル　"));
        // Two ticks let the send go out and the following input reply reach the label.
        QVERIFY(rig->ticks(2));
        // Only the asked slot, and only on a yes, receives a line. Input 32 corresponds to D2, the
        // fourth caption.
        for (int s = 0; s < Slots::Count; ++s)
            QCOMPARE(rig->commands(s), s == slot && confirm ? QByteArray("%1INPT 32\r") : QByteArray());
        // The next input reply shows on the label.
        QCOMPARE(w().signalLabel(slot)->text(), confirm ? QStringLiteral("D2") : QStringLiteral("D1"));
    }

    void questionNamesTheProjector()
    {
        const int c1 = Slots::indexOf(QStringLiteral("C1"));
        // C1's name label reads PJ-17, and the question must use that same name.
        QCOMPARE(w().pjNameText(c1), QStringLiteral("PJ-17"));
        QMenu base;
        QMenu *submenu = offered(w(), c1, base);
        QVERIFY(submenu);
        rig->confirm = false;
        // Input 0 is A1. The answer is no, so only the question's wording is checked.
        w().PJName_ContextualMenuAction(c1, itemFor(submenu, 0));
        QCOMPARE(rig->requests.size(), 1);
        QCOMPARE(rig->requests.first().text, QStringLiteral("PJ-17の入力をA1  RGB 1に切り替えますか？"));
        // The padding around the caption differs from the D2 case, so both forms are checked.
        QCOMPARE(rig->requests.first().actionCaption, QStringLiteral("\u3000      A1  RGB 1\u3000      "));
    }

    // While the question waits, the panel or the connection goes away; the confirmed answer
    // then reaches no projector, unless the projector is connected again by then.
    void goneWhileAsking_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("panel closed") << "close";
        QTest::newRow("panel destroyed") << "destroy";
        QTest::newRow("connection lost") << "drop";
        QTest::newRow("connection lost and made again") << "reconnect";
    }
    void goneWhileAsking()
    {
        QFETCH(QString, what);
        const int f4 = Slots::indexOf(QStringLiteral("F4"));
        QMenu base;
        QMenu *submenu = offered(w(), f4, base);
        QVERIFY(submenu);
        bool ok = true;
        // The hook runs while the question is showing, so the panel or the connection is gone
        // before the answer comes back. The hook then answers yes.
        rig->onDialog = [&](const Dialogs::Request &) {
            if (what == u"close")
                rig->window().close();
            else if (what == u"destroy")
                rig->destroyPanel();
            else
                ok = rig->dropConnection(f4) && (what == u"drop" || rig->connectAll());
            return true;
        };

        // Input 5 is D4, whose line is INPT 34.
        const bool result = rig->hasPanel() && rig->window().PJName_ContextualMenuAction(f4, itemFor(submenu, 5));
        QVERIFY(!result);
        QVERIFY(ok);
        QCOMPARE(rig->requests.size(), 1);
        // With the panel still up, reconnecting and ticking gives any held-back send the chance to
        // show. After close or destroy, every projector losing its connection shows the panel has
        // let go.
        if (rig->hasPanel() && !Shutdown::hasRun()) {
            QVERIFY(rig->connectAll());
            QVERIFY(rig->tick());
        } else {
            for (int s = 0; s < Slots::Count; ++s)
                QVERIFY(PanelRig::waitFor([&] { return rig->projector(s)->connectionCount() == 0; }));
        }
        // Only a connection made again while the question is open gets the D4 line. A plain drop
        // sends nothing, even after the reconnect above.
        const bool reached = what == u"reconnect";
        for (int s = 0; s < Slots::Count; ++s)
            QCOMPARE(rig->commands(s), s == f4 && reached ? QByteArray("%1INPT 34\r") : QByteArray());
        // The projector keeps the 31 set in init unless the line arrived.
        QCOMPARE(rig->projector(f4)->input(), reached ? QByteArray("34") : QByteArray("31"));
    }
};

QTEST_MAIN(TestE2eSlotMenu)
#include "tst_e2e_slotmenu.moc"
