// The panel's commands end to end: controls, menu items and keys of a real control panel,
// down to the bytes 24 loopback test projectors receive, and back up to its lamps.

#include "PanelRig.h"
#include "TestProjector.h"
#include "common/Shutdown.h"
#include "menubar/ControlMenu.h"
#include "panel/ControlWindow.h"
#include "panel/PanelWidgets.h"
#include "pjlink/ProjectorConnections.h"

#include <QAction>
#include <QLabel>
#include <QTcpSocket>
#include <QTimer>
#include <QtTest>

#include <memory>

namespace {

// The host range handed to the rig; the projectors built on it in initTestCase serve every test in
// this file, so no test builds its own.
const HostRange Hosts{0, 200, 254};

// Slot indexes looked up by code once at start. inputItems counts on S1 and S2 lying below S3 + 1
// and on C8 lying above it.
const int S1 = Slots::indexOf(QStringLiteral("S1"));
const int S2 = Slots::indexOf(QStringLiteral("S2"));
const int S3 = Slots::indexOf(QStringLiteral("S3"));
const int F2 = Slots::indexOf(QStringLiteral("F2"));
const int F5 = Slots::indexOf(QStringLiteral("F5"));
const int C8 = Slots::indexOf(QStringLiteral("C8"));

// Every slot index from 0 to Slots::Count - 1, in order. It is used to put a projector on each
// slot and to close every shutter at once.
QList<int> allSlots()
{
    QList<int> all;
    for (int s = 0; s < Slots::Count; ++s)
        all << s;
    return all;
}

// Indexes the colours array in lampPressToggles. Yellow (0) is an open shutter, Black (1) a closed
// one, and Grey (2) a slot with no shutter state yet. The data rows carry it as an int.
enum class Lamp { Yellow, Black, Grey };

} // namespace

// One rig, panel and set of projectors are shared by all tests. init resets them before each test,
// so a test may take slots offline or drop connections without undoing that itself.
class TestE2eCommands : public QObject
{
    Q_OBJECT

    std::unique_ptr<PanelRig> rig;

    // Both helpers reach through the rig, so they follow whatever panel the rig holds now. The
    // destroyed row of quitDuringThePowerOffQuestion avoids w() once the panel is gone.
    ControlWindow &w() { return rig->window(); }
    TestProjector &pj(int slot) { return *rig->projector(slot); }

    // Runs a control the way the operator does.
    void operate(const QString &how)
    {
        // The prefix picks the channel. "click X" clicks the BevelButton named X. "key Up" presses
        // Up on the window, and any other key text presses Down. Anything else loses its first
        // five characters, so "menu poweron" triggers the action "poweron".
        if (how.startsWith(u"click "))
            QTest::mouseClick(w().findChild<BevelButton *>(how.mid(6)), Qt::LeftButton);
        else if (how.startsWith(u"key "))
            QTest::keyClick(&w(), how == u"key Up" ? Qt::Key_Up : Qt::Key_Down);
        else
            ControlMenu::instance()->action(how.mid(5))->trigger(); // "menu <item>"
    }

    // Sets the shutters the projectors hold and lets the panel see them.
    void setShutters(const QList<int> &open, const QList<int> &closed)
    {
        // A shutter value of 30 is open and 31 is closed. The two ticks let the panel poll the new
        // values back before the lamp checks that follow.
        for (int s : open)
            pj(s).setShutter("30");
        for (int s : closed)
            pj(s).setShutter("31");
        QVERIFY(rig->ticks(2));
    }

    // A connected slot whose lamp stays grey: freshly connected, and its shutter query refused.
    void makeGrey(int slot)
    {
        // Power goes to 0 before the reconnect, so the state the panel rebuilds after connectAll
        // lacks a shutter value. The two checks at the end guard the premise of the test that
        // calls this.
        pj(slot).setPower("0");
        QVERIFY(rig->dropConnection(slot));
        QVERIFY(rig->connectAll());
        QVERIFY(rig->ticks(2));
        QCOMPARE(w().state().lamp(slot), LampColor::Grey);
        QVERIFY(w().connections().isConnected(slot));
    }

    // The barrier: after one more tick every byte the panel wrote before it has arrived.
    void settle() { QVERIFY(rig->tick()); }

private slots:
    // Built once for the whole run; all 24 projectors keep listening across tests unless a test
    // takes one offline.
    void initTestCase()
    {
        rig = std::make_unique<PanelRig>(Hosts);
        rig->addProjectors(allSlots());
    }

    void cleanupTestCase() { rig.reset(); }

    // Every test starts from the same panel: all 24 connected, powered, shutters open, D1.
    void init()
    {
        // The dialog hook is cleared and confirm set to true, so every question is answered yes
        // unless a test changes it. requests collects the questions the panel asks.
        rig->onDialog = {};
        rig->confirm = true;
        rig->requests.clear();
        for (int s = 0; s < Slots::Count; ++s) {
            // A slot taken offline by an earlier test is brought back before its state is reset.
            if (!pj(s).isListening())
                QVERIFY(rig->bringOnline(s));
            // Power 1, shutter 30 (open) and input 31 are the starting state each test assumes.
            pj(s).setPower("1");
            pj(s).setShutter("30");
            pj(s).setInput("31");
        }
        // A new panel is opened when there is none, as after the destroyed row, or when Shutdown
        // ran, as after the close-box row.
        if (!rig->hasPanel() || Shutdown::hasRun())
            rig->openPanel();
        // Connecting and two ticks let the panel read the reset state back. Clearing afterwards
        // means each test sees only the bytes its own actions cause.
        QVERIFY(rig->connectAll());
        QVERIFY(rig->ticks(2));
        rig->clearReceived();
    }

    // ---- Commands to every projector ----

    void broadcast_data()
    {
        // Each row pairs a control with the bytes every reachable projector must get. ALL OPEN and
        // Up share the open command, and ALL CLOSE and Down share the close command.
        QTest::addColumn<QString>("how");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ALL OPEN button") << "click ALLOPENBtn" << QByteArray("%1AVMT 30\r");
        QTest::newRow("Up key") << "key Up" << QByteArray("%1AVMT 30\r");
        QTest::newRow("ALL CLOSE button") << "click ALLCLOSE" << QByteArray("%1AVMT 31\r");
        QTest::newRow("Down key") << "key Down" << QByteArray("%1AVMT 31\r");
        QTest::newRow("power on") << "menu poweron" << QByteArray("%1POWR 1\r");
    }
    void broadcast()
    {
        QFETCH(QString, how);
        QFETCH(QByteArray, bytes);
        // C8 is off the network; F5 lost its connection and the panel is connecting it again.
        QVERIFY(rig->takeOffline(C8));
        QVERIFY(rig->dropConnection(F5));
        rig->clearReceived();
        // The poll starts connecting F5; the command comes before that connect completes.
        w().ConectedTimer();
        // Proves the command is issued while F5's socket is still connecting rather than
        // connected.
        QVERIFY(w().connections().socket(F5)->state() != QAbstractSocket::ConnectedState);
        operate(how);

        QVERIFY(rig->connectAll()); // F5 answers its password only now
        settle();
        for (int s = 0; s < Slots::Count; ++s) {
            // C8 is offline and gets nothing. F5 also gets nothing, even after connectAll
            // finishes, so a command issued while a slot is connecting is not held back for it.
            const QByteArray expected = s == C8 || s == F5 ? QByteArray() : bytes;
            QVERIFY2(rig->commands(s) == expected,
                     qPrintable(Slots::code(s) + QStringLiteral(": ") + QString::fromLatin1(rig->commands(s))));
        }
        // None of these commands may ask the operator anything.
        QVERIFY(rig->requests.isEmpty());
    }

    void powerOff_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("cancel") << false;
        QTest::newRow("POWER OFF") << true;
    }
    void powerOff()
    {
        QFETCH(bool, confirm);
        QVERIFY(rig->takeOffline(C8));
        rig->clearReceived();
        rig->confirm = confirm;
        QAction *off = ControlMenu::instance()->action(QStringLiteral("poweroff"));
        QAction *on = ControlMenu::instance()->action(QStringLiteral("poweron"));

        off->trigger();

        // Exactly one confirm request is made whatever the answer is. Its text is padded with 12
        // spaces before and 17 after.
        QCOMPARE(rig->requests.size(), 1);
        const Dialogs::Request &asked = rig->requests.first();
        QCOMPARE(asked.kind, Dialogs::Request::Kind::Confirm);
        QCOMPARE(asked.text, QString(12, u' ') + QStringLiteral("電源をOFFにしますか？") + QString(17, u' '));
        QCOMPARE(asked.actionCaption, QStringLiteral("　POWER OFF　"));
        QCOMPARE(asked.cancelCaption, QStringLiteral("　キャンセル　"));
        QCOMPARE(off->text(), QStringLiteral("電源OFF"));
        // The answer alone decides the outcome. Confirmed, the power-off item is checked, power-on
        // is cleared, and the countdown label and timer start. Cancelled, the reverse holds.
        QCOMPARE(off->isChecked(), confirm);
        QCOMPARE(on->isChecked(), !confirm);
        QCOMPARE(w().countdownLabel()->isVisible(), confirm);
        QCOMPARE(w().countdownTimer()->isActive(), confirm);

        settle();
        // Only a confirmed answer sends POWR 0, to every slot but the offline C8.
        for (int s = 0; s < Slots::Count; ++s)
            QCOMPARE(rig->commands(s), confirm && s != C8 ? QByteArray("%1POWR 0\r") : QByteArray());
        if (!confirm)
            return;

        // 183 seconds, one a tick, down to "0"; the tick that finds "0" stops the timer.
        QCOMPARE(w().countdownLabel()->text(), QStringLiteral("183"));
        // The label starts at 183, and each manual call lowers it by one. The calls showing 182
        // down to 0 number 183, and the timer stays active through the call that shows 0.
        for (int left = 182; left >= 0; --left) {
            w().CountdownTimer_Action();
            QCOMPARE(w().countdownLabel()->text(), QString::number(left));
            QVERIFY(w().countdownTimer()->isActive());
        }
        // This call finds 0: the label keeps 0 and stays visible, while the timer stops.
        w().CountdownTimer_Action();
        QCOMPARE(w().countdownLabel()->text(), QStringLiteral("0"));
        QVERIFY(!w().countdownTimer()->isActive());
        QVERIFY(w().countdownLabel()->isVisible());
    }

    // The panel goes away while it asks; whatever the answer, nothing more reaches a projector.
    void quitDuringThePowerOffQuestion_data()
    {
        // Rows select whether the panel is closed through its window or destroyed outright while
        // the question is open.
        QTest::addColumn<bool>("destroyed");
        QTest::newRow("close box") << false;
        QTest::newRow("window destroyed") << true;
    }
    void quitDuringThePowerOffQuestion()
    {
        QFETCH(bool, destroyed);
        // The hook runs while the question is open and answers yes. Even so, no POWR 0 may arrive,
        // because the panel went away first.
        rig->onDialog = [&](const Dialogs::Request &) {
            if (destroyed)
                rig->destroyPanel();
            else
                rig->window().close();
            return true;
        };

        ControlMenu::instance()->action(QStringLiteral("poweroff"))->trigger();

        QCOMPARE(rig->requests.size(), 1);
        // The close row keeps the panel object, but Shutdown must have run and the connect timer
        // must have stopped.
        QCOMPARE(rig->hasPanel(), !destroyed);
        if (!destroyed) {
            QVERIFY(Shutdown::hasRun());
            QVERIFY(!w().connectTimer()->isActive());
        }
        // Every connection is closed; what was written before that has arrived.
        for (int s = 0; s < Slots::Count; ++s)
            QVERIFY(PanelRig::waitFor([&] { return pj(s).connectionCount() == 0; }));
        // The short extra wait gives any late byte time to land before the checks that nothing
        // arrived and power is still 1.
        QTest::qWait(50);
        for (int s = 0; s < Slots::Count; ++s) {
            QCOMPARE(rig->commands(s), QByteArray());
            QCOMPARE(pj(s).power(), QByteArray("1"));
        }
    }

    // ---- The 18 input items ----

    void inputItems_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("toYellow");
        QTest::addColumn<bool>("toBlack");
        QTest::addColumn<bool>("toGrey");
        // Each row holds a menu item, the input code it sends, and which lamp colours receive it.
        // The six plain items go to every connected slot. The forSHUTTEROPEN items go to yellow
        // slots only, and the foSHUTTERCLOSE items to black slots only.
        const struct
        {
            const char *item;
            const char *code;
            bool yellow, black, grey;
        } rows[] = {
            {"RGB1menu", "11", true, true, true},
            {"RGB2menu", "12", true, true, true},
            {"digital1menu", "31", true, true, true},
            {"digital2menu", "32", true, true, true},
            {"digital3menu", "33", true, true, true},
            {"digital4menu", "34", true, true, true},
            {"forSHUTTEROPENPJRGB1", "11", true, false, false},
            {"forSHUTTEROPENPJRGB2", "12", true, false, false},
            {"forSHUTTEROPENPJDIGITAL1DVID", "31", true, false, false},
            {"forSHUTTEROPENPJDIGITAL2HDMI", "32", true, false, false},
            {"forSHUTTEROPENPJDIGITAL3", "33", true, false, false},
            {"forSHUTTEROPENPJDIGITAL4", "34", true, false, false},
            {"foSHUTTERCLOSEPJRGB1", "11", false, true, false},
            {"foSHUTTERCLOSEPJRGB2", "12", false, true, false},
            {"foSHUTTERCLOSEPJDIGITAL1DVID", "31", false, true, false},
            {"foSHUTTERCLOSEPJDIGITAL2HDMI", "32", false, true, false},
            {"foSHUTTERCLOSEPJDIGITAL3SDIorDLink", "33", false, true, false},
            {"foSHUTTERCLOSEPJDIGITAL4SDI", "34", false, true, false},
        };
        // For example, RGB1menu becomes the bytes "%1INPT 11\r", expected at yellow, black and
        // grey slots alike.
        for (const auto &r : rows)
            QTest::newRow(r.item) << QString::fromLatin1(r.item) << QByteArray("%1INPT ") + r.code + '\r'
                                  << r.yellow << r.black << r.grey;
    }
    void inputItems()
    {
        QFETCH(QString, item);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, toYellow);
        QFETCH(bool, toBlack);
        QFETCH(bool, toGrey);
        // S1 open, S2 closed, S3 connected without a shutter state, C8 not connected; the rest
        // open and closed in turn.
        QList<int> open{S1}, closed{S2};
        // From S3 + 1 on, odd slot indexes are closed and even ones open. C8 gets a shutter here
        // too but is then taken offline.
        for (int s = S3 + 1; s < Slots::Count; ++s)
            (s % 2 ? closed : open) << s;
        setShutters(open, closed);
        makeGrey(S3);
        QVERIFY(rig->takeOffline(C8));
        QCOMPARE(w().state().lamp(S1), LampColor::Yellow);
        QCOMPARE(w().state().lamp(S2), LampColor::Black);
        rig->clearReceived();

        QAction *action = ControlMenu::instance()->action(item);
        QVERIFY(action);
        action->trigger();
        settle();

        QCOMPARE(rig->commands(S1), toYellow ? bytes : QByteArray());
        QCOMPARE(rig->commands(S2), toBlack ? bytes : QByteArray());
        QCOMPARE(rig->commands(S3), toGrey ? bytes : QByteArray());
        // C8 receives nothing even from the plain items, since it is not connected.
        QCOMPARE(rig->commands(C8), QByteArray());
        // The slots between S3 and C8 follow the shutter each was given above.
        for (int s = S3 + 1; s < C8; ++s)
            QCOMPARE(rig->commands(s), (open.contains(s) ? toYellow : toBlack) ? bytes : QByteArray());
        QVERIFY(rig->requests.isEmpty());
    }

    // ---- A press on a lamp ----

    void lampPressToggles_data()
    {
        QTest::addColumn<QByteArray>("shutter");
        QTest::addColumn<int>("lamp");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("after");
        QTest::newRow("open") << QByteArray("30") << int(Lamp::Yellow) << QByteArray("%1AVMT 31\r")
                              << int(Lamp::Black);
        QTest::newRow("closed") << QByteArray("31") << int(Lamp::Black) << QByteArray("%1AVMT 30\r")
                                << int(Lamp::Yellow);
        // With no shutter state the lamp is grey; a press sends nothing and the lamp stays grey.
        QTest::newRow("no state yet") << QByteArray() << int(Lamp::Grey) << QByteArray() << int(Lamp::Grey);
    }
    void lampPressToggles()
    {
        QFETCH(QByteArray, shutter);
        QFETCH(int, lamp);
        QFETCH(QByteArray, bytes);
        QFETCH(int, after);
        // Indexed by Lamp: yellow, black, and the grey 0xc0c0c0 that fills a lamp with no state.
        const QColor colours[] = {QColor(255, 255, 0), QColor(0, 0, 0), QColor(0xc0, 0xc0, 0xc0)};
        if (shutter.isEmpty())
            makeGrey(F2);
        else
            setShutters(shutter == "30" ? QList<int>{F2} : QList<int>{}, shutter == "31" ? QList<int>{F2} : QList<int>{});
        // The next tick asks for the input, the one after it for the shutter.
        if (w().state().sendingOval() != OvalColor::Green)
            QVERIFY(rig->tick());
        // Cleared after any extra tick, so only the bytes caused by the press itself are counted.
        rig->clearReceived();
        auto *oval = w().findChild<OvalWidget *>(QStringLiteral("ShutterCheckF2"));
        QVERIFY(oval && oval->isVisible());
        QCOMPARE(oval->fillColor(), colours[lamp]);

        // The click lands at (16, 16) inside the oval. The fill keeps the old colour through the
        // click and the input query, and changes only after the shutter query.
        QTest::mouseClick(oval, Qt::LeftButton, {}, QPoint(16, 16));
        QCOMPARE(oval->fillColor(), colours[lamp]);
        QVERIFY(rig->tick()); // the input query: the lamp still shows the old state
        QCOMPARE(oval->fillColor(), colours[lamp]);
        for (int s = 0; s < Slots::Count; ++s)
            QCOMPARE(rig->commands(s), s == F2 ? bytes : QByteArray());
        QVERIFY(rig->tick()); // the shutter query
        QCOMPARE(oval->fillColor(), colours[after]);
    }

    // ---- The twelve sticky buttons ----

    void stickyButtons_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("pressed");
        QTest::newRow("ALL OPEN button") << "click ALLOPENBtn" << "ALLOPENBtn";
        QTest::newRow("Up key") << "key Up" << "ALLOPENBtn";
        QTest::newRow("ALL CLOSE button") << "click ALLCLOSE" << "ALLCLOSE";
        QTest::newRow("Down key") << "key Down" << "ALLCLOSE";
    }
    void stickyButtons()
    {
        QFETCH(QString, how);
        QFETCH(QString, pressed);
        // Custum7Btn is pressed first, so the test can watch the press move from it to the ALL
        // button.
        QTest::mouseClick(w().findChild<BevelButton *>(QStringLiteral("Custum7Btn")), Qt::LeftButton);
        QCOMPARE(pressedButtons(w()), QStringLiteral("Custum7Btn"));
        operate(how);
        QCOMPARE(pressedButtons(w()), pressed);
        // Again: it stays pressed.
        operate(how);
        QCOMPARE(pressedButtons(w()), pressed);
        // The opposite ALL button is then clicked and the pressed set must change. A row
        // containing "OPEN" or ending in "Up" maps to ALL CLOSE; the others map to ALL OPEN.
        operate(how.contains(u"OPEN") || how.endsWith(u"Up") ? QStringLiteral("click ALLCLOSE")
                                                             : QStringLiteral("click ALLOPENBtn"));
        QVERIFY(pressedButtons(w()) != pressed);
    }

    // ---- The main road ----

    void allOpenReachesEveryLampWithinTwoTicks()
    {
        // All 24 slots are closed first, so nowAll reads 24 zeros, one character per slot; after
        // ALL OPEN every character must read 1.
        setShutters({}, allSlots());
        QCOMPARE(w().state().nowAll(), QString(24, u'0'));
        rig->clearReceived();

        QTest::mouseClick(w().findChild<BevelButton *>(QStringLiteral("ALLOPENBtn")), Qt::LeftButton);
        // Two ticks carry the command out and bring the shutter state back. Each lamp must then be
        // yellow, its oval filled 255,255,0, and its label must show its address from the store.
        QVERIFY(rig->ticks(2));

        for (int s = 0; s < Slots::Count; ++s) {
            QCOMPARE(rig->commands(s), QByteArray("%1AVMT 30\r"));
            QCOMPARE(w().state().lamp(s), LampColor::Yellow);
            QCOMPARE(w().shutterLamp(s)->fillColor(), QColor(255, 255, 0));
            QCOMPARE(w().connectTextLabel(s)->text(), QStringLiteral("Connected : ") + rig->store.addresses[s]);
        }
        QCOMPARE(w().state().nowAll(), QString(24, u'1'));
    }
};

// QTEST_MAIN supplies main and the application object that the panel's widgets need.
QTEST_MAIN(TestE2eCommands)
#include "tst_e2e_commands.moc"
