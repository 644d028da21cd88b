/*
 * Qt Test cases for the control window: where its widgets sit and how they look, how it loads or
 * creates the preset file when it opens, how state changes reach the widgets, and what clicks,
 * keys and every way of quitting run. Each test builds a fresh ControlWindow or RecordingWindow.
 * The RecordingWindow's calls list records the names of the routines the panel invokes, so tests
 * clear it after construction and then compare it with the names they expect. initTestCase points
 * Documents at a temporary folder once. Before every test and data row, init resets the shutdown
 * flag and the Shift override, deletes the preset file and installs a factory-valued
 * FakeSettingsStore. Data-driven tests pair a _data function that adds rows with a body that
 * fetches them.
 */
#include "FakeKeyState.h"
#include "PanelFixture.h"
#include "common/Documents.h"
#include "common/Keyboard.h"
#include "common/Shutdown.h"
#include "files/PresetFile.h"
#include "menubar/ControlMenu.h"
#include "panel/PanelWidgets.h"

#include <QAction>
#include <QCryptographicHash>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// Returns the file's MD5 digest as lowercase hex, or an empty array when the file cannot be
// opened, so a missing file can never match an expected digest.
QByteArray md5OfFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex();
}

// Returns the whole contents, or an empty array if the file cannot be opened; tests compare the
// result byte for byte with encoded presets.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Creates or truncates the file. If the open fails, QVERIFY records the failure and returns from
// this helper only, not from the calling test.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A 24-character mask of ones and zeros that differs from the default, which is 24 zeros, so
// loading and saving it can be told apart from the defaults.
const QString OpenMask = QStringLiteral("111111110000000011111111");

} // namespace

class TestControlWindow : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The settings the window reads while it is constructed. init replaces this with factory
    // values and installs it, so a test edits its arrays before building a window.
    FakeSettingsStore m_store;

    // The preset file sits inside the temporary folder that Documents is pointed at.
    QString presetPath() const { return m_dir.filePath(QStringLiteral("VantrellValue.pref")); }

private slots:
    // Runs once, so every window built afterwards resolves the documents folder to the temporary
    // directory and never touches the real one.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        Documents::setFolderOverride(m_dir.path());
    }
    // Runs before each test function and each data row, so a quit, a Shift override or a preset
    // file left by one test cannot leak into the next.
    void init()
    {
        Shutdown::resetForTests();
        Keyboard::setShiftOverride(Keyboard::ShiftOverride::None);
        // With the file gone, opening behaves as a first run unless the test writes a file first.
        QFile::remove(presetPath());
        m_store = FakeSettingsStore::withFactoryValues();
        SettingsStore::install(&m_store);
    }
    void cleanupTestCase() { Documents::setFolderOverride({}); }

    // ---- Layout ----

    void geometry_data()
    {
        // Each row names a child widget by its objectName and gives its expected rectangle in
        // central-widget coordinates.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        // Tile controls, the irregular columns and rows included.
        QTest::newRow("ConnectTextS1") << "ConnectTextS1" << QRect(20, 40, 130, 20);
        // Row 2 and column 8 give x 1000 and y 300 - 20 = 280, matching the tile table in
        // everySlotControlIsPlacedByItsTable.
        QTest::newRow("ConnectTextC8") << "ConnectTextC8" << QRect(1000, 280, 130, 20);
        // Column 1 gives x 20 + 48 = 68, and row 0 gives y 60 + 13 = 73.
        QTest::newRow("ShutterCheckS1") << "ShutterCheckS1" << QRect(68, 73, 33, 33);
        QTest::newRow("ShutterCheckS6") << "ShutterCheckS6" << QRect(768, 73, 33, 33);
        // Column 7 uses an offset of 49 rather than 48, giving 860 + 49 = 909; row 1 gives y 180 +
        // 13 = 193.
        QTest::newRow("ShutterCheckF7") << "ShutterCheckF7" << QRect(909, 193, 33, 33);
        QTest::newRow("ShutterCheckC8") << "ShutterCheckC8" << QRect(1049, 313, 33, 33);
        // Signal labels are offset 85 in columns 1 to 6 and 18 in row 0: 20 + 85 = 105 and 60 + 18
        // = 78.
        QTest::newRow("SignalCheckS1") << "SignalCheckS1" << QRect(105, 78, 35, 20);
        QTest::newRow("SignalCheckS6") << "SignalCheckS6" << QRect(805, 78, 35, 20);
        QTest::newRow("SignalCheckS7") << "SignalCheckS7" << QRect(946, 78, 35, 20);
        // Column 8 uses offset 87 and rows after 0 use 17: 1000 + 87 = 1087 and 180 + 17 = 197.
        QTest::newRow("SignalCheckF8") << "SignalCheckF8" << QRect(1087, 197, 35, 20);
        QTest::newRow("SignalCheckC1") << "SignalCheckC1" << QRect(105, 317, 35, 20);
        QTest::newRow("PJNameS1") << "PJNameS1" << QRect(20, 125, 130, 20);
        // Name labels sit 66 below the tile outside row 0: 180 + 66 = 246.
        QTest::newRow("PJNameF3") << "PJNameF3" << QRect(300, 246, 130, 20);
        QTest::newRow("PJNameC8") << "PJNameC8" << QRect(1000, 366, 130, 20);
        // Buttons.
        QTest::newRow("ALLOPENBtn") << "ALLOPENBtn" << QRect(18, 412, 150, 71);
        // ALLCLOSE is one pixel taller than ALLOPENBtn, so the rows pin each height exactly.
        QTest::newRow("ALLCLOSE") << "ALLCLOSE" << QRect(179, 412, 150, 72);
        QTest::newRow("Custum1Btn") << "Custum1Btn" << QRect(340, 412, 150, 72);
        QTest::newRow("Custum5Btn") << "Custum5Btn" << QRect(984, 412, 150, 72);
        // The presets wrap to a second row of buttons at y 498, which starts again at x 340.
        QTest::newRow("Custum6Btn") << "Custum6Btn" << QRect(340, 498, 150, 72);
        QTest::newRow("Custum10Btn") << "Custum10Btn" << QRect(984, 498, 150, 72);
        // Indicators and the board.
        QTest::newRow("SendingOval") << "SendingOval" << QRect(1135, 573, 10, 10);
        QTest::newRow("countdown") << "countdown" << QRect(71, 495, 206, 82);
        // The canvas fills the whole 1150 x 588 central widget.
        QTest::newRow("Canvas1 after opening") << "Canvas1" << QRect(0, 0, 1150, 588);
    }
    // Also requires each control to be a direct child of the central widget, so its geometry is in
    // that widget's coordinates.
    void geometry()
    {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        ControlWindow w;
        auto *control = w.findChild<QWidget *>(name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), rect);
        QCOMPARE(control->parentWidget(), w.centralWidget());
    }

    // Recomputes every slot's positions from its column and row, so all Slots::Count slots are
    // checked and not only the sample rows in geometry_data.
    void everySlotControlIsPlacedByItsTable()
    {
        ControlWindow w;
        const int tileX[8] = {20, 160, 300, 440, 580, 720, 860, 1000};
        const int tileY[3] = {60, 180, 300};
        for (int s = 0; s < Slots::Count; ++s) {
            const int c = Slots::column(s), r = Slots::row(s);
            // Slots::column is 1-based and Slots::row is 0-based, hence c - 1 but a bare r.
            const int x = tileX[c - 1], y = tileY[r];
            QCOMPARE(w.connectTextLabel(s)->pos(), QPoint(x, y - 20));
            // Columns 7 and 8 shift the lamp one pixel right, for example 1000 + 49 = 1049 for C8.
            QCOMPARE(w.shutterLamp(s)->pos(), QPoint(x + (c >= 7 ? 49 : 48), y + 13));
            // For example F8 is at 1000 + 87 = 1087 and 180 + 17 = 197.
            QCOMPARE(w.signalLabel(s)->pos(), QPoint(x + (c == 8 ? 87 : c == 7 ? 86 : 85), y + (r == 0 ? 18 : 17)));
            QCOMPARE(w.nameLabel(s)->pos(), QPoint(x, y + (r == 0 ? 65 : 66)));
            // Object names join a prefix with Slots::code, which is what lets geometry_data find
            // controls by name.
            QCOMPARE(w.connectTextLabel(s)->objectName(), "ConnectText" + Slots::code(s));
            QCOMPARE(w.shutterLamp(s)->objectName(), "ShutterCheck" + Slots::code(s));
        }
    }

    void windowDesign()
    {
        ControlWindow w;
        // The window is a fixed size, because its minimum equals its maximum, and it has no
        // maximize button.
        QCOMPARE(w.windowTitle(), QStringLiteral("Vantrell 5.0"));
        QCOMPARE(w.centralWidget()->size(), QSize(1150, 588));
        // Constructing the window already shows it; no test calls show before reading visibility.
        QVERIFY(w.isVisible());
        QVERIFY(w.menuBar());
        QVERIFY(w.menuBar()->findChild<QMenu *>("FileMenu"));
        QVERIFY(!w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(w.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
        QCOMPARE(w.minimumSize(), w.maximumSize());
        // The canvas is the backmost control.
        QCOMPARE(w.centralWidget()->children().first(), w.canvas());
    }

    void fontsAndColours()
    {
        ControlWindow w;
        QCOMPARE(w.connectTextLabel(0)->font().pixelSize(), 10);
        QCOMPARE(w.signalLabel(0)->font().pixelSize(), 16);
        QCOMPARE(w.shutterButton(0)->font().pixelSize(), 16);
        QCOMPARE(w.countdownLabel()->font().pixelSize(), 72);
        QCOMPARE(w.signalLabel(0)->palette().color(QPalette::WindowText), QColor(255, 255, 255));
        QCOMPARE(w.connectTextLabel(0)->palette().color(QPalette::WindowText), QColor(0, 0, 0));
        QVERIFY(w.nameLabel(0)->autoFillBackground());
        QVERIFY(!w.connectTextLabel(0)->autoFillBackground());
        // A lamp's initial look is a grey fill with a white border two pixels wide.
        QCOMPARE(w.shutterLamp(3)->fillColor(), QColor(192, 192, 192));
        QCOMPARE(w.shutterLamp(3)->borderColor(), QColor(255, 255, 255));
        QCOMPARE(w.shutterLamp(3)->borderWidth(), 2.0);
        QCOMPARE(w.sendingOvalWidget()->fillColor(), QColor(0, 255, 0));
        QCOMPARE(w.sendingOvalWidget()->borderWidth(), 0.0);
        // The captions carry the arrow hints for the Up and Down keys that the keys test maps to
        // the same routines.
        QCOMPARE(w.shutterButton(PanelButtons::AllOpen)->caption(), QStringLiteral("ALL OPEN (↑)"));
        QCOMPARE(w.shutterButton(PanelButtons::AllClose)->caption(), QStringLiteral("ALL CLOSE (↓)"));
    }

    // Only visible widgets must refuse focus; hidden ones are exempt.
    void noControlTakesTheFocus()
    {
        ControlWindow w;
        // No visible child may take keyboard focus from the window.
        for (QWidget *child : w.findChildren<QWidget *>())
            QVERIFY2(child->focusPolicy() == Qt::NoFocus || !child->isVisible(),
                     qPrintable(child->objectName()));
    }

    // ---- Opening ----

    void firstOpeningCreatesTheDefaultPresetFile()
    {
        // init removed the file, so this construction is a first run.
        QVERIFY(!QFile::exists(presetPath()));
        ControlWindow w;
        // The size and digest pin the default file byte for byte.
        QCOMPARE(QFileInfo(presetPath()).size(), 250);
        QCOMPARE(md5OfFile(presetPath()), QByteArray("9df69323bccf3b960617ba0cf87d162d"));
        // On a first run every preset mask is 24 zeros.
        for (int n = 1; n <= 10; ++n)
            QCOMPARE(w.state().custumText(n), QString(24, u'0'));
        // After opening, only the connect timer runs, firing every second.
        QVERIFY(!w.countdownTimer()->isActive());
        QVERIFY(!w.keydownTimer()->isActive());
        QVERIFY(w.connectTimer()->isActive());
        QCOMPARE(w.connectTimer()->interval(), 1000);
    }

    void existingPresetFileIsLoadedAndNotRewritten()
    {
        // The masks array is 0-based while custumText is 1-based, so masks[2] is preset 3.
        PresetFile::Masks masks = PresetFile::defaultMasks();
        masks[2] = OpenMask;
        // A 30-character mask shows that loading keeps a mask's length instead of forcing it to
        // 24.
        masks[9] = QString(30, u'1');
        QByteArray bytes = PresetFile::encode(masks) + "trailing";
        writeFile(presetPath(), bytes);
        ControlWindow w;
        QCOMPARE(readFile(presetPath()), bytes);
        QCOMPARE(w.state().custumText(3), OpenMask);
        QCOMPARE(w.state().custumText(10), QString(30, u'1'));
        QCOMPARE(w.state().custumText(1), QString(24, u'0'));
    }

    void shortPresetFileOpensFully()
    {
        // The file is far shorter than the 250-byte default. Preset 1 still loads, and presets 2
        // to 10 fall back to 24 zeros.
        writeFile(presetPath(), QByteArray("\x18") + OpenMask.toLatin1() + "\x18" + "0101");
        // An enabled slot makes the tile check below prove that opening ran to the end.
        m_store.enabledFlags[0] = true;
        ControlWindow w;
        QCOMPARE(w.state().custumText(1), OpenMask);
        for (int n = 2; n <= 10; ++n)
            QCOMPARE(w.state().custumText(n), QString(24, u'0'));
        QVERIFY(w.connectTextLabel(0)->isVisible());
        QCOMPARE(w.canvas()->size(), QSize(1150, 588));
        QVERIFY(!w.keydownTimer()->isActive());
        QVERIFY(!w.countdownTimer()->isActive());
    }

    void unreadablePresetFileStillOpensFully()
    {
        // A directory at the preset path makes the file open fail, and the window must still come
        // up with the default masks.
        QDir().mkpath(presetPath()); // a folder where the file should be
        ControlWindow w;
        for (int n = 1; n <= 10; ++n)
            QCOMPARE(w.state().custumText(n), QString(24, u'0'));
        QVERIFY(!w.keydownTimer()->isActive());
        QVERIFY(!w.countdownTimer()->isActive());
        QCOMPARE(w.canvas()->size(), QSize(1150, 588));
        // Removing the folder lets init's QFile::remove and later tests see a missing file again.
        QDir(presetPath()).removeRecursively();
    }

    void onlyEnabledSlotsShowTheirTile()
    {
        // Slots are looked up by code, so the enabled set spans the first, second and third rows.
        m_store.enabledFlags[Slots::indexOf("S1")] = true;
        m_store.enabledFlags[Slots::indexOf("F3")] = true;
        m_store.enabledFlags[Slots::indexOf("C8")] = true;
        // With a blank address the connect label ends right after "UNConnect : ".
        m_store.addresses[Slots::indexOf("C8")] = QString(); // shown as it is, blank kept
        // An empty caption makes an empty button caption, while preset 10 keeps its factory
        // caption.
        m_store.captions[4] = QString();
        m_store.captions[0] = QStringLiteral("客席 & 舞台");
        ControlWindow w;
        for (int s = 0; s < Slots::Count; ++s) {
            const bool enabled = m_store.enabledFlags[s];
            QCOMPARE(w.connectTextLabel(s)->isVisible(), enabled);
            QCOMPARE(w.nameLabel(s)->isVisible(), enabled);
            // Lamps and signal labels stay hidden when the window opens, even for enabled slots.
            QVERIFY(!w.shutterLamp(s)->isVisible());
            QVERIFY(!w.signalLabel(s)->isVisible());
            // Every slot's label holds its name, shown or not.
            QCOMPARE(w.pjNameText(s), m_store.names[s]);
        }
        QCOMPARE(w.connectTextLabel(Slots::indexOf("F3"))->text(), QStringLiteral("UNConnect : 127.0.3.23"));
        QCOMPARE(w.connectTextLabel(Slots::indexOf("C8"))->text(), QStringLiteral("UNConnect : "));
        QCOMPARE(w.pjNameText(Slots::indexOf("F3")), QStringLiteral("PJ-11"));
        QCOMPARE(w.shutterButton(PanelButtons::preset(1))->caption(), QStringLiteral("客席 & 舞台"));
        QCOMPARE(w.shutterButton(PanelButtons::preset(5))->caption(), QString());
        QCOMPARE(w.shutterButton(PanelButtons::preset(10))->caption(), QStringLiteral("Custum 10"));
        for (int b = 0; b < PanelButtons::Count; ++b)
            QVERIFY(!w.shutterButton(b)->isChecked());
        QVERIFY(!w.countdownLabel()->isVisible());
        // The sending oval is shown from the start while the countdown is hidden.
        QVERIFY(w.sendingOvalWidget()->isVisible());
    }

    void theBoardShowsThroughTransparentControls()
    {
        ControlWindow w;
        // The canvas holds a backdrop the size of the central widget.
        QVERIFY(!w.canvas()->backdrop().isNull());
        QCOMPARE(w.canvas()->backdrop().size(), QSize(1150, 588));
    }

    // ---- State drives the widgets ----

    void widgetsFollowTheState()
    {
        // State setters update the widgets at once, with no event loop run between setting and
        // checking.
        RecordingWindow w;
        const int f2 = Slots::indexOf("F2");
        w.state().setStatusVisible(f2, true);
        QVERIFY(w.shutterLamp(f2)->isVisible());
        QVERIFY(w.signalLabel(f2)->isVisible());
        w.state().setLamp(f2, LampColor::Yellow);
        QCOMPARE(w.shutterLamp(f2)->fillColor(), QColor(255, 255, 0));
        w.state().setSignalCode(f2, QStringLiteral("D2"));
        QCOMPARE(w.signalLabel(f2)->text(), QStringLiteral("D2"));
        w.state().setConnectText(f2, QStringLiteral("Connected : 127.0.0.5"));
        QCOMPARE(w.connectTextLabel(f2)->text(), QStringLiteral("Connected : 127.0.0.5"));
        // The longest address still fits its label whole.
        const QString longest = QStringLiteral("Connected : 127.255.255.255"); // as long as any IPv4 address
        w.state().setConnectText(f2, longest);
        // The widest possible connect text must fit within the label's width in its own font.
        QVERIFY(QFontMetrics(w.connectTextLabel(f2)->font()).horizontalAdvance(longest)
                <= w.connectTextLabel(f2)->width());
        w.state().setSendingOval(OvalColor::Yellow);
        QCOMPARE(w.sendingOvalWidget()->fillColor(), QColor(255, 255, 0));
        w.state().setCountdown(QStringLiteral("182"));
        w.state().setCountdownVisible(true);
        QVERIFY(w.countdownLabel()->isVisible());
        QCOMPARE(w.countdownLabel()->text(), QStringLiteral("182"));
        // Setting a button's pressed state runs nothing.
        w.calls.clear();
        // pressOnly checks the button without invoking its routine, so calls stays empty.
        w.state().pressOnly(PanelButtons::preset(4));
        QVERIFY(w.shutterButton(PanelButtons::preset(4))->isChecked());
        QVERIFY(w.calls.isEmpty());
    }

    void receiveBufferChangesRunTheParserNested()
    {
        ControlWindow w;
        const int c8 = Slots::indexOf("C8");
        // The reply is parsed during the append itself, so no timer or event loop is needed before
        // the checks below.
        w.state().appendListenField(c8, "%1AVMT=30\r");
        // Parsed within the assignment: lamp, state, summary and the emptied buffer.
        QCOMPARE(w.state().lamp(c8), LampColor::Yellow);
        QCOMPARE(w.shutterLamp(c8)->fillColor(), QColor(255, 255, 0));
        // nowAll holds one character per slot. C8 is slot 23, the last, so it becomes '1' after 23
        // zeros.
        QCOMPARE(w.state().nowAll(), QString(23, u'0') + u'1');
        // The receive buffer is emptied once a complete reply has been parsed.
        QCOMPARE(w.state().listenField(c8), QByteArray());
    }

    void timersRunTheirRoutines()
    {
        RecordingWindow w;
        w.calls.clear();
        // The one-second connect timer must fire within three seconds.
        QTRY_VERIFY_WITH_TIMEOUT(w.calls.contains("ConectedTimer()"), 3000);
        // The countdown timer is restarted at 10 ms only to prove it is wired to its routine, and
        // then stopped.
        w.countdownTimer()->start(10);
        QTRY_VERIFY(w.calls.contains("CountdownTimer_Action()"));
        w.countdownTimer()->stop();
        // The key poll runs the same chain as a key press.
        QTest::keyPress(&w, Qt::Key_7);
        w.calls.clear();
        w.keydownTimer()->start(10);
        QTRY_VERIFY(w.calls.contains("Custum(7)"));
        w.keydownTimer()->stop();
        // Releasing the key leaves nothing held for later tests.
        QTest::keyRelease(&w, Qt::Key_7);
    }

    // ---- Clicks ----

    void buttonsRunTheirRoutineAndStaySticky_data()
    {
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("call");
        // Each row pairs a button index with the one routine its click must run.
        QTest::newRow("ALLOPENBtn") << int(PanelButtons::AllOpen) << "ALLshutterOPEN()";
        QTest::newRow("ALLCLOSE") << int(PanelButtons::AllClose) << "ALLshutterCLOSE()";
        for (int n = 1; n <= 10; ++n)
            QTest::newRow(qPrintable(QStringLiteral("Custum%1Btn").arg(n)))
                << PanelButtons::preset(n) << QStringLiteral("Custum(%1)").arg(n);
    }
    void buttonsRunTheirRoutineAndStaySticky()
    {
        QFETCH(int, button);
        QFETCH(QString, call);
        RecordingWindow w;
        // A different button is pressed first: button 1 when testing button 0, otherwise button 0.
        // The click must then uncheck it, which shows the buttons are exclusive.
        w.state().pressOnly(button == 0 ? 1 : 0);
        w.calls.clear();
        QTest::mouseClick(w.shutterButton(button), Qt::LeftButton);
        // Each click runs exactly one routine.
        QCOMPARE(w.calls, QStringList{call});
        for (int b = 0; b < PanelButtons::Count; ++b)
            QCOMPARE(w.shutterButton(b)->isChecked(), b == button);
        // A second click leaves it pressed.
        QTest::mouseClick(w.shutterButton(button), Qt::LeftButton);
        // Clicking the checked button again leaves it checked and does not give it focus.
        QVERIFY(w.shutterButton(button)->isChecked());
        QVERIFY(!w.shutterButton(button)->hasFocus());
    }

    void lampPressReachesItsOwnSlot()
    {
        RecordingWindow w;
        // The lamp is made visible first, because a hidden widget gets no click.
        const int f3 = Slots::indexOf("F3");
        w.state().setStatusVisible(f3, true);
        w.calls.clear();
        // A click at (16, 16) lands near the centre of the 33 x 33 lamp.
        QTest::mouseClick(w.shutterLamp(f3), Qt::LeftButton, {}, QPoint(16, 16));
        QCOMPARE(w.calls, QStringList{"ShutterCheck_MouseDown(F3)"});
    }

    void nameLabelAsksForItsContextMenu()
    {
        // Slot 23 is C8. It is enabled so its name label is shown.
        m_store.enabledFlags[23] = true;
        RecordingWindow w;
        w.calls.clear();
        // Nothing appended: no menu is shown, so this returns at once.
        emit w.nameLabel(23)->customContextMenuRequested(QPoint(5, 5));
        QCOMPARE(w.calls, QStringList{"PJName_ConstructContextualMenu(C8)"});
    }

    // ---- Keys ----

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("call");
        // Left and Right map to presets 1 and 2, digits map to their preset with 0 as preset 10,
        // Shift and Ctrl do not block a digit, and a keypad digit or A runs nothing.
        QTest::newRow("Up") << int(Qt::Key_Up) << 0 << "ALLshutterOPEN()";
        QTest::newRow("Down") << int(Qt::Key_Down) << 0 << "ALLshutterCLOSE()";
        QTest::newRow("Left") << int(Qt::Key_Left) << 0 << "Custum(1)";
        QTest::newRow("Right") << int(Qt::Key_Right) << 0 << "Custum(2)";
        QTest::newRow("1") << int(Qt::Key_1) << 0 << "Custum(1)";
        QTest::newRow("5") << int(Qt::Key_5) << 0 << "Custum(5)";
        QTest::newRow("0") << int(Qt::Key_0) << 0 << "Custum(10)";
        QTest::newRow("Shift+3") << int(Qt::Key_3) << int(Qt::ShiftModifier) << "Custum(3)";
        QTest::newRow("Ctrl+2") << int(Qt::Key_2) << int(Qt::ControlModifier) << "Custum(2)";
        QTest::newRow("keypad 1") << int(Qt::Key_1) << int(Qt::KeypadModifier) << "";
        QTest::newRow("A") << int(Qt::Key_A) << 0 << "";
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, call);
        RecordingWindow w;
        w.calls.clear();
        QTest::keyClick(&w, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(w.calls, call.isEmpty() ? QStringList() : QStringList{call});
        // None of these keys may quit; Escape is checked under quitting.
        QVERIFY(!Shutdown::hasRun());
    }

    void heldKeysDecideNotTheKeyPressed()
    {
        RecordingWindow w;
        w.calls.clear();
        QTest::keyPress(&w, Qt::Key_3);
        // A keyClick is a press and a release of A while 3 stays down.
        QTest::keyClick(&w, Qt::Key_A); // 3 still held: preset 3 again
        // With 3 and Right both held, the press runs preset 2, so Right wins over the digit. The
        // last A, with everything released, runs nothing.
        QTest::keyPress(&w, Qt::Key_Right);
        QTest::keyRelease(&w, Qt::Key_Right);
        QTest::keyRelease(&w, Qt::Key_3);
        QTest::keyClick(&w, Qt::Key_A);
        QCOMPARE(w.calls, (QStringList{"Custum(3)", "Custum(3)", "Custum(2)"}));
    }

    // The panel runs what the keyboard holds now, whatever key raised the event.
    void heldKeysComeFromTheKeyStateSource_data()
    {
        QTest::addColumn<QList<int>>("held"); // KeyChain::Key
        QTest::addColumn<int>("key");
        QTest::addColumn<QStringList>("calls");
        using K = KeyChain::Key;
        // The event key is ignored in favour of the held set: A with Digit3 held runs preset 3.
        QTest::newRow("A with 3 held") << QList<int>{int(K::Digit3)} << int(Qt::Key_A)
                                       << QStringList{"Custum(3)"};
        // The event is for 3, but the source reports nothing held, so nothing runs.
        QTest::newRow("3 let go before the event is handled")
            << QList<int>{} << int(Qt::Key_3) << QStringList{};
        // With Up and Down both held, Down's routine is the one run.
        QTest::newRow("1 with Up and Down held")
            << QList<int>{int(K::Up), int(K::Down)} << int(Qt::Key_1) << QStringList{"ALLshutterCLOSE()"};
        // Even with 4 held, a Shift press runs nothing.
        QTest::newRow("Shift alone with 4 held") << QList<int>{int(K::Digit4)} << int(Qt::Key_Shift)
                                                 << QStringList{};
    }
    void heldKeysComeFromTheKeyStateSource()
    {
        QFETCH(QList<int>, held);
        QFETCH(int, key);
        QFETCH(QStringList, calls);
        RecordingWindow w;
        // The fake's held set replaces the real keyboard state, and the window takes ownership of
        // it through the move.
        auto source = std::make_unique<FakeKeyState>();
        for (int k : held)
            source->held.set(k);
        w.setKeyStateSource(std::move(source));
        w.calls.clear();
        QTest::keyPress(&w, Qt::Key(key));
        QCOMPARE(w.calls, calls);
    }

    // A key released while the panel does not have the keyboard is never seen by it: losing
    // the keyboard forgets the keys held, so no later key runs a stale command.
    void losingTheKeyboardForgetsHeldKeys_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("a menu of the bar opens") << "menu";
        QTest::newRow("the name label's menu opens") << "namemenu";
        QTest::newRow("another window takes the keyboard") << "window";
    }
    void losingTheKeyboardForgetsHeldKeys()
    {
        QFETCH(QString, way);
        m_store.enabledFlags[0] = true;
        // This override adds one item so the name label's menu actually appears and needs closing.
        struct NameMenuWindow : RecordingWindow
        {
            bool PJName_ConstructContextualMenu(int, QMenu *menu) override
            {
                menu->addAction(QStringLiteral("item"));
                return false;
            }
        } w;
        // The window must be active for the key press to count as held.
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QTest::keyPress(&w, Qt::Key_3);
        if (way == "menu") {
            // The second QMenu under the bar is opened by emitting aboutToShow, without any mouse.
            QMenu *inputMenu = w.menuBar()->findChildren<QMenu *>().value(1);
            QVERIFY(inputMenu);
            emit inputMenu->aboutToShow();
        } else if (way == "namemenu") {
            // A zero-delay single shot closes the popup once events are processed, so the emit
            // below can return.
            QTimer::singleShot(0, [] {
                if (QWidget *popup = QApplication::activePopupWidget())
                    popup->close();
            });
            emit w.nameLabel(0)->customContextMenuRequested(QPoint(5, 5));
        } else {
            // The other window takes activation, and then the panel is given it back.
            QWidget other;
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
        }
        w.calls.clear();
        // A would run preset 3 again if 3 were still remembered as held.
        QTest::keyClick(&w, Qt::Key_A);
        QVERIFY(w.calls.isEmpty());
    }

    // The real way in: the mouse opens a menu of the bar while 3 is held, and 3 goes up
    // inside the menu.
    void aKeyLetGoInsideAMenuIsNotHeldAfterwards()
    {
        RecordingWindow w;
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QMenu *inputMenu = nullptr;
        // The menu is found by its title.
        for (QMenu *menu : w.menuBar()->findChildren<QMenu *>())
            if (menu->title() == QStringLiteral("入力切替"))
                inputMenu = menu;
        QVERIFY(inputMenu);
        w.calls.clear();
        QTest::keyPress(&w, Qt::Key_3);
        QCOMPARE(w.calls, QStringList{"Custum(3)"});

        const QRect item = w.menuBar()->actionGeometry(inputMenu->menuAction());
        QTest::mouseClick(w.menuBar(), Qt::LeftButton, {}, item.center());
        QTRY_COMPARE(QApplication::activePopupWidget(), inputMenu);
        // The release is delivered to the menu, not the window, so the window never sees 3 go up.
        QTest::keyRelease(inputMenu, Qt::Key_3);
        QTest::keyClick(inputMenu, Qt::Key_Escape);
        QTRY_VERIFY(!inputMenu->isVisible());

        QTest::keyClick(&w, Qt::Key_A);
        // Still only the one call from the original press.
        QCOMPARE(w.calls, QStringList{"Custum(3)"});
    }

    // Alt alone must not hand the keyboard to the menu bar: the arrows and Escape belong to
    // the panel.
    void altAloneKeepsTheKeysOnThePanel()
    {
        RecordingWindow w;
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        // Alt is pressed and released alone.
        QTest::keyClick(&w, Qt::Key_Alt, Qt::AltModifier);
        QVERIFY(QApplication::focusWidget() != w.menuBar());
        w.calls.clear();
        // Falls back to the window itself when nothing has focus.
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_Up);
        QCOMPARE(w.calls, QStringList{"ALLshutterOPEN()"});
    }

    // A held key goes on running its command at the keyboard's repeat rate. X11 sends a
    // repeat as a release and a press; the release is not the key let go.
    void everyAutoRepeatRunsTheChain_data()
    {
        QTest::addColumn<QList<int>>("pressed"); // Qt keys, pressed in order and held
        QTest::addColumn<bool>("withReleases");
        QTest::addColumn<QString>("call");
        QTest::addColumn<int>("times");
        // times also counts the first presses. Up alone is 1 + 5 = 6, and 3 then A is two presses
        // plus five repeats, 7 calls of preset 3.
        const int repeats = 5;
        QTest::newRow("Up") << QList<int>{Qt::Key_Up} << false << "ALLshutterOPEN()" << repeats + 1;
        QTest::newRow("Up, release and press") << QList<int>{Qt::Key_Up} << true << "ALLshutterOPEN()"
                                               << repeats + 1;
        QTest::newRow("A repeating while 3 held") << QList<int>{Qt::Key_3, Qt::Key_A} << true
                                                  << "Custum(3)" << repeats + 2;
    }
    void everyAutoRepeatRunsTheChain()
    {
        QFETCH(QList<int>, pressed);
        QFETCH(bool, withReleases);
        QFETCH(QString, call);
        QFETCH(int, times);
        RecordingWindow w;
        w.calls.clear();
        for (int key : pressed)
            QTest::keyPress(&w, Qt::Key(key));
        const int repeating = pressed.last();
        // times - pressed.size() is 5 repeats in every row: 6 - 1 or 7 - 2.
        for (int k = 0; k < times - pressed.size(); ++k) {
            if (withReleases) {
                // The true argument marks the event as an autorepeat, as X11 sends before each
                // repeated press.
                QKeyEvent up(QEvent::KeyRelease, repeating, Qt::NoModifier, QString(), true);
                QApplication::sendEvent(&w, &up);
            }
            QKeyEvent down(QEvent::KeyPress, repeating, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(&w, &down);
        }
        for (int key : pressed)
            QTest::keyRelease(&w, Qt::Key(key));
        QCOMPARE(w.calls, QStringList(times, call));
        // Once every key is released, A adds no call, so the count stays at times.
        QTest::keyClick(&w, Qt::Key_A); // all let go
        QCOMPARE(w.calls.size(), times);
    }

    void aRepeatsReleaseIsNotTheKeyLetGo()
    {
        RecordingWindow w;
        w.calls.clear();
        QTest::keyPress(&w, Qt::Key_Up);
        // An autorepeat release leaves Up held, so the A click runs open again, making two calls.
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier, QString(), true);
        QApplication::sendEvent(&w, &up);
        QTest::keyClick(&w, Qt::Key_A);
        QCOMPARE(w.calls, QStringList(2, "ALLshutterOPEN()"));
        QTest::keyRelease(&w, Qt::Key_Up);
    }

    void shiftAloneRunsNothing()
    {
        RecordingWindow w;
        QTest::keyPress(&w, Qt::Key_4);
        w.calls.clear();
        // The Shift press and release run nothing, even though 4 is still held.
        QTest::keyPress(&w, Qt::Key_Shift, Qt::ShiftModifier);
        QTest::keyRelease(&w, Qt::Key_Shift);
        QVERIFY(w.calls.isEmpty());
        QTest::keyRelease(&w, Qt::Key_4);
    }

    // ---- Quitting: every way goes through the shutdown routine ----

    void everyQuitSavesThePresetsAndClosesConnections_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("close box") << "close";
        QTest::newRow("quit item") << "menu";
        QTest::newRow("Ctrl+Q") << "ctrlq";
        QTest::newRow("Escape") << "escape";
    }
    void everyQuitSavesThePresetsAndClosesConnections()
    {
        QFETCH(QString, way);
        RecordingWindow w;
        // The window must be exposed and active for the key clicks to reach it.
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        // Preset 3 is changed in the state so the saved file differs from the default and shows
        // the save ran.
        w.state().setCustumText(3, OpenMask);
        w.calls.clear();
        if (way == "close")
            w.close();
        else if (way == "menu")
            ControlMenu::instance()->action("FileQuit")->trigger();
        else if (way == "ctrlq")
            QTest::keyClick(&w, Qt::Key_Q, Qt::ControlModifier);
        else
            QTest::keyClick(&w, Qt::Key_Escape);

        QVERIFY(Shutdown::hasRun());
        QVERIFY(w.calls.contains("PortClose()"));
        QVERIFY(!w.connectTimer()->isActive());
        PresetFile::Masks expected = PresetFile::defaultMasks();
        expected[2] = OpenMask;
        // The file on disk equals the defaults with the state's mask at index 2.
        QCOMPARE(readFile(presetPath()), PresetFile::encode(expected));
    }

    void savedOnceEvenWhenClosedAfterAQuit()
    {
        RecordingWindow w;
        // Escape runs the shutdown, which writes the file.
        QTest::keyClick(&w, Qt::Key_Escape);
        // The file is deleted so that any second save would recreate it.
        QFile::remove(presetPath());
        w.close(); // the quit has run: nothing more is written
        QVERIFY(!QFile::exists(presetPath()));
    }

    // ---- A look at it ----

    void grabForALook()
    {
        // The enabled slots span all three rows, some of them side by side.
        for (int s : {0, 1, 2, 5, 9, 10, 17, 23})
            m_store.enabledFlags[s] = true;
        m_store.names[0] = QStringLiteral("ステージ左");
        m_store.captions[0] = QStringLiteral("オープニング");
        ControlWindow w;
        w.state().setStatusVisible(1, true);
        w.state().setLamp(1, LampColor::Yellow);
        w.state().setSignalCode(1, QStringLiteral("D2"));
        w.state().setConnectText(1, QStringLiteral("Connected : 127.0.0.2"));
        w.state().setStatusVisible(9, true);
        w.state().setLamp(9, LampColor::Black);
        w.state().setSignalCode(9, QStringLiteral("A1"));
        w.state().pressOnly(PanelButtons::preset(1));
        // The image is saved only when this variable names a path; otherwise only its size is
        // checked.
        const QString out = qEnvironmentVariable("VANTRELL_PANEL_GRAB");
        const QImage shot = w.grab().toImage();
        // The grab is in device pixels, so its size is the window size scaled by the device pixel
        // ratio.
        QCOMPARE(shot.size(), w.size() * w.devicePixelRatio());
        if (!out.isEmpty())
            QVERIFY(shot.save(out));
    }
};

// QTEST_MAIN builds the application and runs each private slot. The moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestControlWindow)
#include "tst_controlwindow.moc"
