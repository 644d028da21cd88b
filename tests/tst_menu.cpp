/*
 * Tests the menu bar that the ControlMenu singleton builds: the exact tree of menus, items and
 * separators, shortcuts and check marks, the two captionless menus, and how a panel
 * (RecordingWindow) binds handlers to items by object name for as long as it lives. walk flattens
 * a bar into Row records so the tree is compared against one table, entry by entry. Every bar
 * takes its items from the same singleton, so an action's state can outlive a test, and tests that
 * change it put it back. QtTest runs the slots in declaration order, which the first test needs,
 * and init resets Shutdown so hasRun reflects only the current test.
 */
#include "PanelFixture.h"
#include "common/Documents.h"
#include "common/Shutdown.h"
#include "menubar/ControlMenu.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// One flattened entry of the bar, holding text only, so that the whole tree can be compared with
// QCOMPARE-style string checks.
struct Row
{
    QString path; // captions of the enclosing menus, joined by " > "
    QString name;
    QString caption;
    QString kind; // menu, submenu, item, separator, quit
};

// Walks a menu bar the way the operator sees it.
void walk(const QList<QAction *> &actions, const QString &path, QList<Row> &rows)
{
    // Depth-first: a menu's row is added before the rows of its actions, so rows come in the order
    // the operator reads them, e.g. FileMenu (path "") and then FileQuit (path "ファイル").
    for (QAction *a : actions) {
        if (a->menu()) {
            rows.append({path, a->objectName(), a->text(), path.isEmpty() ? "menu" : "submenu"});
            // Top-level captions start a path on their own and deeper levels are joined by " > ",
            // which yields exactly the Open and Close constants below for the two submenus.
            const QString sub = path.isEmpty() ? a->text() : path + " > " + a->text();
            walk(a->menu()->actions(), sub, rows);
        } else if (a->isSeparator()) {
            // A separator's caption is always "-" whatever its text, so the table does not depend
            // on what Qt reports for separators.
            rows.append({path, a->objectName(), "-", "separator"});
        } else {
            // The quit item is told apart by its QuitRole rather than by its name, so the table
            // also checks that the role is set.
            rows.append({path, a->objectName(), a->text(),
                         a->menuRole() == QAction::QuitRole ? "quit" : "item"});
        }
    }
}

// These must match the paths walk builds character for character, or every row inside the submenus
// fails.
const QString In = QStringLiteral("入力切替");
const QString Open = In + " > for SHUTTER OPEN PJ";
const QString Close = In + " > for SHUTTER CLOSE PJ";

} // namespace

class TestMenu : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Factory values are installed once for the whole run; no test here changes them.
    FakeSettingsStore m_store = FakeSettingsStore::withFactoryValues();

private slots:
    void initTestCase()
    {
        // Anything the code under test writes to Documents lands in the temporary folder, which is
        // removed with the test object.
        Documents::setFolderOverride(m_dir.path());
        SettingsStore::install(&m_store);
    }
    // Shutdown is a process-wide flag, so without this reset a quit in one test would make hasRun
    // true in every later one.
    void init() { Shutdown::resetForTests(); }

    // Runs first, before any panel has bound anything.
    void quitItemQuitsWithoutAPanel()
    {
        // No RecordingWindow exists yet, so the quit item must reach Shutdown on its own without
        // any bound handler.
        QVERIFY(ControlMenu::instance()->boundNames().isEmpty());
        ControlMenu::instance()->action("FileQuit")->trigger();
        QVERIFY(Shutdown::hasRun());
    }

    // Checks the full tree, including the trailing captionless menus, separators by name and the
    // doubled spaces inside captions.
    void treeIsExactToTheBlank()
    {
        const QList<Row> expected = {
            {"", "FileMenu", "ファイル", "menu"},
            {"ファイル", "FileQuit", "終了", "quit"},
            {"", "入力切替Menu", "入力切替", "menu"},
            {In, "RGB1menu", "A1  RGB 1", "item"},
            {In, "RGB2menu", "A2  RGB 2", "item"},
            {In, "UntitledSeparator", "-", "separator"},
            {In, "digital1menu", "D1  DIGITAL 1  DVI-D", "item"},
            {In, "digital2menu", "D2  DIGITAL 2  HDMI", "item"},
            {In, "digital3menu", "D3  DIGITAL 3  SDI or D-Link", "item"},
            {In, "digital4menu", "D4  DIGITAL 4  SDI", "item"},
            {In, "UntitledSeparator0", "-", "separator"},
            {In, "入力切替forSHUTTEROPENPJ", "for SHUTTER OPEN PJ", "submenu"},
            {Open, "forSHUTTEROPENPJRGB1", "A1  RGB 1", "item"},
            {Open, "forSHUTTEROPENPJRGB2", "A2  RGB 2", "item"},
            {Open, "UntitledSeparator1", "-", "separator"},
            {Open, "forSHUTTEROPENPJDIGITAL1DVID", "D1  DIGITAL 1  DVI-D", "item"},
            {Open, "forSHUTTEROPENPJDIGITAL2HDMI", "D2  DIGITAL 2  HDMI", "item"},
            {Open, "forSHUTTEROPENPJDIGITAL3", "D3  DIGITAL 3  SDI or D-Link", "item"},
            {Open, "forSHUTTEROPENPJDIGITAL4", "D4  DIGITAL 4  SDI", "item"},
            {In, "UntitledSeparator2", "-", "separator"},
            {In, "入力切替foSHUTTERCLOSEPJ", "for SHUTTER CLOSE PJ", "submenu"},
            {Close, "foSHUTTERCLOSEPJRGB1", "A1  RGB 1", "item"},
            {Close, "foSHUTTERCLOSEPJRGB2", "A2  RGB 2", "item"},
            {Close, "UntitledSeparator3", "-", "separator"},
            {Close, "foSHUTTERCLOSEPJDIGITAL1DVID", "D1  DIGITAL 1  DVI-D", "item"},
            {Close, "foSHUTTERCLOSEPJDIGITAL2HDMI", "D2  DIGITAL 2  HDMI", "item"},
            {Close, "foSHUTTERCLOSEPJDIGITAL3SDIorDLink", "D3  DIGITAL 3  SDI or D-Link", "item"},
            {Close, "foSHUTTERCLOSEPJDIGITAL4SDI", "D4  DIGITAL 4  SDI", "item"},
            {"", "powermenu", "電源管理", "menu"},
            {"電源管理", "poweron", "電源ON", "item"},
            {"電源管理", "poweroff", "電源OFF", "item"},
            {"", "UntitledMenu3", "", "menu"},
            {"", "UntitledMenu0", "", "menu"},
        };
        // The host widget only parents the bar and is never shown; the tree does not need a
        // visible window.
        QWidget host;
        QMenuBar *bar = ControlMenu::instance()->createMenuBar(&host);
        QList<Row> rows;
        walk(bar->actions(), {}, rows);
        // The count is checked first so that expected[i] in the loop stays in range; 33 is the
        // number of rows in the table.
        QCOMPARE(rows.size(), 33);
        for (int i = 0; i < rows.size(); ++i) {
            // The row index goes into each failure message, and the name or caption is added where
            // a mismatch would otherwise be hard to spot.
            const QByteArray at = QByteArray::number(i);
            QVERIFY2(rows[i].path == expected[i].path, at);
            QVERIFY2(rows[i].name == expected[i].name, at + " " + rows[i].name.toUtf8());
            QVERIFY2(rows[i].caption == expected[i].caption, at + " " + rows[i].caption.toUtf8());
            QVERIFY2(rows[i].kind == expected[i].kind, at);
        }
    }

    void onlyQuitHasAShortcutAndNothingIsChecked()
    {
        QWidget host;
        QMenuBar *bar = ControlMenu::instance()->createMenuBar(&host);
        int withShortcut = 0;
        // Actions owned by the bar and those owned by the singleton are both scanned, so shared
        // items are checked as well as the menus' own actions.
        for (QAction *a : bar->findChildren<QAction *>() + ControlMenu::instance()->findChildren<QAction *>()) {
            // Only the UntitledMenu actions may be hidden; every other action must be visible.
            QVERIFY(a->isVisible() || a->objectName().startsWith(u"UntitledMenu"));
            QVERIFY(!a->isChecked());
            // Any action with a shortcut must be FileQuit with Ctrl+Q, and the count below makes
            // sure exactly one such action exists.
            if (!a->shortcut().isEmpty()) {
                QCOMPARE(a->objectName(), QStringLiteral("FileQuit"));
                QCOMPARE(a->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
                ++withShortcut;
            }
        }
        QCOMPARE(withShortcut, 1);
    }

    // The two menus without caption exist by name, but can be neither seen nor reached: no
    // room on the bar, no click, no arrow key lands on them.
    void emptyMenusAreNeitherSeenNorReached()
    {
        QWidget host;
        // A fixed 600-pixel width keeps the action geometries the same from run to run.
        host.resize(600, 100);
        QMenuBar *bar = ControlMenu::instance()->createMenuBar(&host);
        bar->setGeometry(0, 0, 600, 30);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The power menu is the last visible one, so its rectangle marks where the reachable part
        // of the bar ends.
        QAction *power = bar->findChild<QMenu *>("powermenu")->menuAction();
        const QRect powerAt = bar->actionGeometry(power);
        for (const char *name : {"UntitledMenu3", "UntitledMenu0"}) {
            QMenu *menu = bar->findChild<QMenu *>(name);
            QVERIFY(menu);
            // The empty menus are still on the bar, hidden and given no geometry, rather than left
            // off it.
            QVERIFY(bar->actions().contains(menu->menuAction()));
            QVERIFY(!menu->menuAction()->isVisible());
            QVERIFY(bar->actionGeometry(menu->menuAction()).isEmpty());
        }
        // A click right of the last menu opens nothing.
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(powerAt.right() + 4, powerAt.center().y()));
        // A click a few pixels right of the power menu must neither open a popup nor make any bar
        // action active.
        QVERIFY(!QApplication::activePopupWidget());
        QVERIFY(!bar->activeAction());
        // From the last menu, Right wraps round to the first one, past the empty two.
        QTest::mouseClick(bar, Qt::LeftButton, {}, powerAt.center());
        // The popup opens asynchronously, so it is polled for before keys are sent to it.
        QTRY_VERIFY(QApplication::activePopupWidget());
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Right);
        QTRY_COMPARE(bar->activeAction(), bar->findChild<QMenu *>("FileMenu")->menuAction());
        // The first Escape closes the open popup and the second takes the bar out of keyboard
        // navigation, so no state carries over.
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTest::keyClick(bar, Qt::Key_Escape);
    }

    // Two bars from the same singleton contain the very same QAction object, not copies of it.
    void bothBarsShareTheActions()
    {
        QWidget a, b;
        QMenuBar *one = ControlMenu::instance()->createMenuBar(&a);
        QMenuBar *two = ControlMenu::instance()->createMenuBar(&b);
        QAction *quit = ControlMenu::instance()->action("FileQuit");
        QVERIFY(one->findChild<QMenu *>("FileMenu")->actions().contains(quit));
        QVERIFY(two->findChild<QMenu *>("FileMenu")->actions().contains(quit));
        // Preferences is bound by the panel but has no menu item of its own.
        QVERIFY(!ControlMenu::instance()->action("Preferences"));
    }

    void panelBindsTwentyTwoNamesInOrder()
    {
        // Constructing the window is what binds its handlers; the list must come in exactly this
        // order.
        RecordingWindow w;
        const QStringList expected = {
            "Preferences", "FileQuit", "poweron", "poweroff", "RGB1menu", "RGB2menu",
            "digital1menu", "digital2menu", "digital3menu", "digital4menu",
            "forSHUTTEROPENPJDIGITAL1DVID", "forSHUTTEROPENPJDIGITAL2HDMI",
            "forSHUTTEROPENPJDIGITAL3", "forSHUTTEROPENPJDIGITAL4",
            "forSHUTTEROPENPJRGB1", "forSHUTTEROPENPJRGB2",
            "foSHUTTERCLOSEPJDIGITAL1DVID", "foSHUTTERCLOSEPJDIGITAL2HDMI",
            "foSHUTTERCLOSEPJDIGITAL3SDIorDLink", "foSHUTTERCLOSEPJDIGITAL4SDI",
            "foSHUTTERCLOSEPJRGB1", "foSHUTTERCLOSEPJRGB2"};
        QCOMPARE(ControlMenu::instance()->boundNames(), expected);
        // Every bound name but Preferences is an item of the bar.
        for (const QString &name : expected)
            QCOMPARE(ControlMenu::instance()->action(name) != nullptr, name != "Preferences");
    }

    // Two power rows plus six inputs in three modes each give 20 rows; names are the object names
    // of the items.
    void itemRunsItsHandler_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("call");
        QTest::newRow("poweron") << "poweron" << "_poweron_Action()";
        QTest::newRow("poweroff") << "poweroff" << "_poweroff_Action()";
        const QStringList captions = {"RGB1", "RGB2", "DIGITAL1", "DIGITAL2", "DIGITAL3", "DIGITAL4"};
        const QStringList all = {"RGB1menu", "RGB2menu", "digital1menu", "digital2menu",
                                 "digital3menu", "digital4menu"};
        const QStringList open = {"forSHUTTEROPENPJRGB1", "forSHUTTEROPENPJRGB2",
                                  "forSHUTTEROPENPJDIGITAL1DVID", "forSHUTTEROPENPJDIGITAL2HDMI",
                                  "forSHUTTEROPENPJDIGITAL3", "forSHUTTEROPENPJDIGITAL4"};
        const QStringList closed = {"foSHUTTERCLOSEPJRGB1", "foSHUTTERCLOSEPJRGB2",
                                    "foSHUTTERCLOSEPJDIGITAL1DVID", "foSHUTTERCLOSEPJDIGITAL2HDMI",
                                    "foSHUTTERCLOSEPJDIGITAL3SDIorDLink", "foSHUTTERCLOSEPJDIGITAL4SDI"};
        // The index is the input number passed to SwitchInput, e.g. digital3menu is i = 4, giving
        // "SwitchInput(4,All)", and its OPEN and CLOSE twins give OpenOnly and ClosedOnly.
        for (int i = 0; i < 6; ++i) {
            QTest::newRow(qPrintable(all[i])) << all[i] << QStringLiteral("SwitchInput(%1,All)").arg(i);
            QTest::newRow(qPrintable(open[i])) << open[i] << QStringLiteral("SwitchInput(%1,OpenOnly)").arg(i);
            QTest::newRow(qPrintable(closed[i])) << closed[i] << QStringLiteral("SwitchInput(%1,ClosedOnly)").arg(i);
        }
    }
    void itemRunsItsHandler()
    {
        QFETCH(QString, item);
        QFETCH(QString, call);
        RecordingWindow w;
        // Whatever the window recorded while it was built is cleared, so only the triggered
        // handler's call is compared.
        w.calls.clear();
        ControlMenu::instance()->action(item)->trigger();
        QCOMPARE(w.calls, QStringList{call});
        // No input item may reach the shutdown path.
        QVERIFY(!Shutdown::hasRun());
    }

    void preferencesHandlerDoesNothing()
    {
        RecordingWindow w;
        w.calls.clear();
        // The qualified call runs the ControlWindow version directly, past any override in
        // RecordingWindow; it returns false and records no call.
        QCOMPARE(w.ControlWindow::_Preferences_Action(), false);
        QVERIFY(w.calls.isEmpty());
    }

    // Triggering an item never changes its check mark; only setChecked does, as the program itself
    // does after a power command.
    void powerCheckMarksChangeOnlyFromTheProgram()
    {
        RecordingWindow w;
        QAction *on = ControlMenu::instance()->action("poweron");
        QAction *off = ControlMenu::instance()->action("poweroff");
        // Triggering an unchecked item leaves it unchecked, and below triggering a checked one
        // leaves it checked, so a trigger never toggles.
        off->trigger();
        QVERIFY(!off->isChecked());
        off->setChecked(true); // as the power-off command does
        off->trigger();
        QVERIFY(off->isChecked());
        on->trigger();
        QVERIFY(!on->isChecked());
        // The singleton's actions outlive this window, so the mark is cleared for the tests that
        // follow.
        off->setChecked(false);
    }

    void quitItemOfThePanelClosesConnectionsAndQuits()
    {
        RecordingWindow w;
        w.calls.clear();
        ControlMenu::instance()->action("FileQuit")->trigger();
        QVERIFY(Shutdown::hasRun());
        // The panel's quit closes its connections first, so PortClose is the first recorded call.
        QCOMPARE(w.calls.first(), QStringLiteral("PortClose()"));
    }

    void bindingsLapseWithTheirPanel()
    {
        {
            // While the window lives all 22 names are bound; leaving the scope destroys it.
            RecordingWindow w;
            QCOMPARE(ControlMenu::instance()->boundNames().size(), 22);
        }
        QVERIFY(ControlMenu::instance()->boundNames().isEmpty());
        // With no panel bound, an item runs nothing and must not fall through to a quit.
        ControlMenu::instance()->action("poweron")->trigger(); // nothing bound: no crash
        QVERIFY(!Shutdown::hasRun());
    }
};

QTEST_MAIN(TestMenu)
#include "tst_menu.moc"
