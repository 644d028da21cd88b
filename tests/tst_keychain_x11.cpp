#include "PanelFixture.h"
#include "common/Documents.h"
#include "common/Shutdown.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// The panel's keys against a real X server, pressed with xdotool: the server's keyboard
// state decides what is held. Skipped on any other platform (the CTest run is offscreen);
// run it as QT_QPA_PLATFORM=xcb DISPLAY=:n tst_keychain_x11.
class TestKeyChainX11 : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    FakeSettingsStore m_store = FakeSettingsStore::withFactoryValues();
    QString m_xdotool;

    // Shown with the keyboard, its poll stopped (its ticks would be noted among the calls).
    static bool showActive(RecordingWindow &w)
    {
        w.connectTimer()->stop();
        if (!QTest::qWaitForWindowExposed(&w))
            return false;
        w.activateWindow(); // there may be no window manager to do it
        if (!QTest::qWaitForWindowActive(&w))
            return false;
        w.calls.clear();
        return true;
    }

    void xdotool(const QStringList &arguments)
    {
        QCOMPARE(QProcess::execute(m_xdotool, arguments), 0);
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("needs an X server");
        m_xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (m_xdotool.isEmpty())
            QSKIP("needs xdotool");
        QVERIFY(KeyStateSource::x11());
        Documents::setFolderOverride(m_dir.path());
        SettingsStore::install(&m_store);
        Shutdown::resetForTests();
    }

    void theServersKeyboardDecides()
    {
        RecordingWindow w;
        QVERIFY(showActive(w));

        xdotool({"keydown", "3"});
        QTRY_VERIFY(!w.calls.isEmpty());
        QCOMPARE(w.calls, QStringList(w.calls.size(), "Custum(3)")); // 3 may repeat by now
        QVERIFY(KeyStateSource::x11()->isHeld(KeyChain::Key::Digit3));

        // 3 goes up inside a menu opened with the mouse.
        QMenu *inputMenu = nullptr;
        for (QMenu *menu : w.menuBar()->findChildren<QMenu *>())
            if (menu->title() == QStringLiteral("入力切替"))
                inputMenu = menu;
        QVERIFY(inputMenu);
        const QPoint at = w.menuBar()->mapToGlobal(
            w.menuBar()->actionGeometry(inputMenu->menuAction()).center());
        xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "1"});
        QTRY_COMPARE(QApplication::activePopupWidget(), inputMenu);
        xdotool({"keyup", "3"});
        xdotool({"key", "Escape"});
        QTRY_VERIFY(!inputMenu->isVisible());
        QVERIFY(!KeyStateSource::x11()->isHeld(KeyChain::Key::Digit3));
        QTRY_COMPARE(QGuiApplication::focusWindow(), w.windowHandle());
        w.calls.clear();

        // A runs nothing now. 5, held after it, shows that A has been handled; a key let go
        // before its press is handled runs nothing, hence held.
        xdotool({"key", "a"});
        xdotool({"keydown", "5"});
        QTRY_VERIFY(!w.calls.isEmpty());
        xdotool({"keyup", "5"});
        QCOMPARE(w.calls.first(), "Custum(5)");
    }

    // Up held goes on opening the shutters at the keyboard's repeat rate.
    void aHeldKeyRepeatsItsCommand()
    {
        RecordingWindow w;
        QVERIFY(showActive(w));
        xdotool({"keydown", "Up"});
        QTRY_VERIFY_WITH_TIMEOUT(w.calls.size() >= 5, 10000);
        xdotool({"keyup", "Up"});
        QCOMPARE(w.calls.count("ALLshutterOPEN()"), w.calls.size());
    }
};

QTEST_MAIN(TestKeyChainX11)
#include "tst_keychain_x11.moc"
