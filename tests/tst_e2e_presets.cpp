// The ten shutter presets end to end: buttons and keys of a real control panel, the bytes 24
// loopback test projectors receive, the lamps that follow, and the preset file after a quit.

#include "PanelRig.h"
#include "TestProjector.h"
#include "common/Keyboard.h"
#include "common/Shutdown.h"
#include "files/PresetFile.h"
#include "panel/ControlWindow.h"
#include "panel/PanelWidgets.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QtTest>

#include <memory>

namespace {

const HostRange Hosts{1, 61, 120};

// Index of slot C8, which recall() takes offline; recall compares lamps only for the slots before
// it.
const int C8 = Slots::indexOf(QStringLiteral("C8"));

// Preset n of the file the panel opens with: all different, none all open or all closed.
PresetFile::Masks distinctMasks()
{
    // Traced for n = 1: s = 1 is set by s == n, and s = 2, 5, 8 and so on up to 23 are set by (s +
    // n) % 3, so the mask reads 011001001001001001001001.
    PresetFile::Masks masks;
    for (int n = 1; n <= Slots::PresetCount; ++n) {
        QString mask;
        for (int s = 0; s < Slots::Count; ++s)
            mask += (s + n) % 3 == 0 || s == n ? u'1' : u'0';
        // The array is zero-based, so preset n sits at index n - 1. openWith and storeWithShift
        // read it back at the same offset.
        masks[n - 1] = mask;
    }
    return masks;
}

// What each slot's projector must receive for a recalled mask.
QByteArray recallBytes(const QString &mask, int slot)
{
    // toUcs4 yields one code point per character, so a character outside the BMP takes a single
    // slot rather than two UTF-16 units.
    const QList<uint> chars = mask.toUcs4();
    // A mask shorter than the slot list leaves the later slots without a line: "1101" gives bytes
    // for slots 0 to 3 only.
    if (slot >= chars.size())
        return {};
    // Only ASCII '1' and '0' send a shutter line, '1' as 30 and '0' as 31, the same mapping
    // holdShutters uses. Any other character, such as 'x' or a space, sends nothing to that slot.
    return chars[slot] == '1' ? "%1AVMT 30\r" : chars[slot] == '0' ? "%1AVMT 31\r" : QByteArray();
}

// The lamps as a mask: "1" yellow, "0" black, "?" anything else.
QString lampMask(const ControlWindow &w)
{
    QString mask;
    // Each slot's lamp is read once per colour test. A lamp in any third colour becomes '?', which
    // none of the expected masks here contain, so it fails the comparison.
    for (int s = 0; s < Slots::Count; ++s)
        mask += w.state().lamp(s) == LampColor::Yellow ? u'1' : w.state().lamp(s) == LampColor::Black ? u'0' : u'?';
    return mask;
}

// A digit key as a keyboard sends it with Shift held: the shifted symbol, but the digit's
// physical key (X11 keycode).
void shiftedDigit(QWidget *w, int digit)
{
    // Indexed by digit, these are the symbols Shift types on a US layout, so index 0 is ')' and
    // index 1 is '!'.
    static const Qt::Key shifted[10] = {Qt::Key_ParenRight, Qt::Key_Exclam, Qt::Key_At, Qt::Key_NumberSign,
                                        Qt::Key_Dollar, Qt::Key_Percent, Qt::Key_AsciiCircum,
                                        Qt::Key_Ampersand, Qt::Key_Asterisk, Qt::Key_ParenLeft};
    // X11 numbers the digit row 10 for 1 through 18 for 9, then 19 for 0. Digit 6 thus gets 9 + 6
    // = 15.
    const quint32 scanCode = digit == 0 ? 19 : 9 + digit;
    QKeyEvent press(QEvent::KeyPress, shifted[digit], Qt::ShiftModifier, scanCode, 0, 0);
    QKeyEvent release(QEvent::KeyRelease, shifted[digit], Qt::ShiftModifier, scanCode, 0, 0);
    // sendEvent delivers synchronously, so the panel has handled both the press and the release
    // before this returns. The release keeps the key from staying down.
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

} // namespace

// One PanelRig with its projectors serves every test. init() reopens the panel on distinctMasks()
// with every projector online and every shutter at 31.
class TestE2ePresets : public QObject
{
    Q_OBJECT

    std::unique_ptr<PanelRig> rig;

    ControlWindow &w() { return rig->window(); }
    // Dereferences without a check, so the slot must have a projector, which initTestCase adds for
    // every slot.
    TestProjector &pj(int slot) { return *rig->projector(slot); }
    // storeWithShift checks that this file exists once the panel has closed, then loads it back.
    QString presetPath() const { return rig->documentsFolder() + QStringLiteral("/VantrellValue.pref"); }

    // A new panel opening this preset file, connected, showing the projectors' shutters.
    void openWith(const PresetFile::Masks &masks)
    {
        // Saved before the panel opens, because the loop below expects the opened panel to hold
        // exactly these masks.
        QVERIFY(PresetFile::save(masks));
        rig->openPanel();
        QVERIFY(rig->connectAll());
        // Two ticks give the connected panel time to read back each projector's state before
        // anything is compared.
        QVERIFY(rig->ticks(2));
        for (int n = 1; n <= Slots::PresetCount; ++n)
            QCOMPARE(w().state().custumText(n), masks[n - 1]);
        // Drops the connection and polling traffic so that later checks see only the bytes the
        // test's own action causes.
        rig->clearReceived();
    }

    // The projectors hold this shutter mask, and the panel shows it.
    void holdShutters(const QString &mask)
    {
        // The mask must have at least Count characters. '1' sets shutter 30 and any other
        // character sets 31.
        for (int s = 0; s < Slots::Count; ++s)
            pj(s).setShutter(mask[s] == u'1' ? "30" : "31");
        QVERIFY(rig->ticks(2));
        // nowAll confirms the panel has taken in the new shutters before any command is checked
        // against them.
        QCOMPARE(w().state().nowAll(), mask);
        rig->clearReceived();
    }

    // Passes one tick, then compares each slot's bytes with recallBytes. The unreached slot
    // (default -1, none) must get nothing. A failure names the slot and the bytes it got.
    void expectCommands(const QString &mask, int unreached = -1)
    {
        QVERIFY(rig->tick());
        for (int s = 0; s < Slots::Count; ++s) {
            const QByteArray expected = s == unreached ? QByteArray() : recallBytes(mask, s);
            QVERIFY2(rig->commands(s) == expected,
                     qPrintable(Slots::code(s) + QStringLiteral(": ") + QString::fromLatin1(rig->commands(s))));
        }
    }

    // One tick passes and no slot may receive anything. Used after a store to show that storing
    // leaves the shutters alone.
    void expectNothingSent()
    {
        QVERIFY(rig->tick());
        for (int s = 0; s < Slots::Count; ++s)
            QCOMPARE(rig->commands(s), QByteArray());
    }

private slots:
    // The rig outlives the single tests; only the panel and the projectors' state are reset in
    // init().
    void initTestCase()
    {
        rig = std::make_unique<PanelRig>(Hosts);
        rig->addProjectorsForAllSlots();
    }

    void cleanupTestCase() { rig.reset(); }

    void init()
    {
        // Clearing old requests lets recall's isEmpty check see only the dialogs that recall
        // itself raises.
        rig->requests.clear();
        // Shift is also reset in cleanup, because a failed QVERIFY returns before a test's own
        // reset and would otherwise leave Shift held for the next test.
        Keyboard::setShiftOverride(Keyboard::ShiftOverride::None);
        for (int s = 0; s < Slots::Count; ++s) {
            // recall takes C8 offline, so the next test brings it back here.
            if (!pj(s).isListening())
                QVERIFY(rig->bringOnline(s));
            // Every shutter starts at 31, shown as '0', so each test begins with all shutters
            // closed.
            pj(s).setShutter("31");
        }
        openWith(distinctMasks());
    }

    void cleanup() { Keyboard::setShiftOverride(Keyboard::ShiftOverride::None); }

    // ---- Recall ----

    void recall_data()
    {
        // Each row replaces preset 8 only. The short, empty and long rows show how slots past the
        // mask's end, and characters past the last slot, are handled.
        QTest::addColumn<QString>("mask");
        QTest::newRow("mixed") << "101100111000010110100101";
        QTest::newRow("all open") << QString(24, u'1');
        QTest::newRow("short") << "1101";
        QTest::newRow("empty") << "";
        QTest::newRow("other characters") << "1x0 1Z0-1\u30001\uff11?0a0110011001";
        // The four characters after the 24th fall outside the slot loop and send nothing more.
        QTest::newRow("longer than 24") << "1111111111111111111111110000";
    }
    void recall()
    {
        QFETCH(QString, mask);
        PresetFile::Masks masks = distinctMasks();
        // Index 7 is preset 8, the preset Custum8Btn recalls.
        masks[7] = mask;
        openWith(masks);
        // An alternating state, so a recalled character that differs from it changes the lamp it
        // reaches.
        holdShutters(QStringLiteral("010101010101010101010101"));
        QVERIFY(rig->takeOffline(C8)); // not connected: gets nothing whatever its character says

        QTest::mouseClick(w().findChild<BevelButton *>(QStringLiteral("Custum8Btn")), Qt::LeftButton);

        // C8 is offline, so it is passed as the unreached slot and must get nothing whatever its
        // character says.
        expectCommands(mask, C8);
        QCOMPARE(pressedButtons(w()), QStringLiteral("Custum8Btn"));
        // Recall sends at once and raises no dialog.
        QVERIFY(rig->requests.isEmpty());
        // The lamps follow within two ticks: recalled where the mask says so, as before elsewhere.
        QVERIFY(rig->tick());
        // Starts from the held pattern and overwrites only the slots that got bytes. For "1101",
        // slots 0 to 3 become 1101 and the rest keep 0101..., giving 110101010101....
        QString shown = QStringLiteral("010101010101010101010101");
        for (int s = 0; s < C8; ++s) {
            if (!recallBytes(mask, s).isEmpty())
                shown[s] = recallBytes(mask, s) == "%1AVMT 30\r" ? u'1' : u'0';
        }
        // Slots from C8 on are left out of the comparison.
        QCOMPARE(lampMask(w()).left(C8), shown.left(C8));
    }

    // ---- Store: Shift held, nothing sent; kept in the file after a quit ----

    void storeWithShift_data()
    {
        // "physical" sends the shifted symbol with the digit's keycode, and "digit" sends the
        // plain digit key with ShiftModifier. n = 10 goes out as digit 0 through n % 10.
        QTest::addColumn<QString>("how");
        QTest::addColumn<int>("n");
        QTest::newRow("Shift+click Custum3Btn") << "click" << 3;
        QTest::newRow("Shift+click Custum10Btn") << "click" << 10;
        QTest::newRow("Shift+6 from the keyboard") << "physical" << 6;
        QTest::newRow("Shift+0 from the keyboard") << "physical" << 10;
        QTest::newRow("Shift+2 as a digit key") << "digit" << 2;
    }
    void storeWithShift()
    {
        QFETCH(QString, how);
        QFETCH(int, n);
        // This mask is held on the projectors and is expected to become preset n.
        const QString current = QStringLiteral("110000000000000000111011");
        holdShutters(current);
        // The presets init opened with. Every preset other than n must still hold these after the
        // quit.
        const PresetFile::Masks before = distinctMasks();

        // The override is set only around the single input and cleared right after, before
        // anything is checked.
        Keyboard::setShiftOverride(Keyboard::ShiftOverride::Held);
        if (how == u"click")
            QTest::mouseClick(w().findChild<BevelButton *>(QStringLiteral("Custum%1Btn").arg(n)), Qt::LeftButton,
                              Qt::ShiftModifier);
        else if (how == u"physical")
            shiftedDigit(&w(), n % 10);
        else
            QTest::keyClick(&w(), Qt::Key(Qt::Key_0 + n % 10), Qt::ShiftModifier);
        Keyboard::setShiftOverride(Keyboard::ShiftOverride::None);

        // Storing copies the live shutter state into preset n, and the button shows as pressed
        // even though nothing is sent.
        QCOMPARE(w().state().custumText(n), current);
        QCOMPARE(pressedButtons(w()), QStringLiteral("Custum%1Btn").arg(n));
        expectNothingSent();

        // Closing the window must run shutdown and leave the preset file. Loading it back shows
        // that only preset n changed.
        w().close();
        QVERIFY(Shutdown::hasRun());
        QVERIFY(QFile::exists(presetPath()));
        const std::optional<PresetFile::Masks> saved = PresetFile::load();
        QVERIFY(saved);
        for (int k = 1; k <= Slots::PresetCount; ++k)
            QCOMPARE((*saved)[k - 1], k == n ? current : before[k - 1]);
    }

    // ---- Keys ----

    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("n"); // 0: no preset
        // Digits 1 to 9 recall the preset with the same number.
        for (int d = 1; d <= 9; ++d)
            QTest::addRow("%d", d) << int(Qt::Key_0 + d) << 0 << d;
        QTest::newRow("0") << int(Qt::Key_0) << 0 << 10;
        QTest::newRow("Left") << int(Qt::Key_Left) << 0 << 1;
        QTest::newRow("Right") << int(Qt::Key_Right) << 0 << 2;
        // Keys carrying KeypadModifier recall nothing, even when they are digits.
        QTest::newRow("keypad 1") << int(Qt::Key_1) << int(Qt::KeypadModifier) << 0;
        QTest::newRow("keypad 5") << int(Qt::Key_5) << int(Qt::KeypadModifier) << 0;
        QTest::newRow("keypad 0") << int(Qt::Key_0) << int(Qt::KeypadModifier) << 0;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, n);
        // ALLCLOSE first gives a known pressed button, so a key that does nothing must leave
        // ALLCLOSE pressed.
        QTest::mouseClick(w().findChild<BevelButton *>(QStringLiteral("ALLCLOSE")), Qt::LeftButton);
        // This tick sends the close, and clearing afterwards leaves only the key's own bytes to
        // check.
        QVERIFY(rig->tick());
        rig->clearReceived();

        QTest::keyClick(&w(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));

        if (n == 0) {
            expectNothingSent();
            QCOMPARE(pressedButtons(w()), QStringLiteral("ALLCLOSE"));
            return;
        }
        // Every slot is online and each distinct mask has a '0' or '1' for every slot, so every
        // slot receives a line.
        expectCommands(distinctMasks()[n - 1]);
        QCOMPARE(pressedButtons(w()), QStringLiteral("Custum%1Btn").arg(n));
    }

    // After each click or key, the pressed-button readout names just the button of the last
    // command. Keys 5, Up and Down pick the same buttons as clicking Custum5Btn, ALLOPENBtn and
    // ALLCLOSE.
    void buttonStatesFollowTheLastCommand()
    {
        const auto click = [this](const QString &name) {
            QTest::mouseClick(w().findChild<BevelButton *>(name), Qt::LeftButton);
        };
        for (int n = 1; n <= Slots::PresetCount; ++n) {
            click(QStringLiteral("Custum%1Btn").arg(n));
            QCOMPARE(pressedButtons(w()), QStringLiteral("Custum%1Btn").arg(n));
        }
        click(QStringLiteral("ALLOPENBtn"));
        QCOMPARE(pressedButtons(w()), QStringLiteral("ALLOPENBtn"));
        QTest::keyClick(&w(), Qt::Key_5);
        QCOMPARE(pressedButtons(w()), QStringLiteral("Custum5Btn"));
        click(QStringLiteral("ALLCLOSE"));
        QCOMPARE(pressedButtons(w()), QStringLiteral("ALLCLOSE"));
        QTest::keyClick(&w(), Qt::Key_Up);
        QCOMPARE(pressedButtons(w()), QStringLiteral("ALLOPENBtn"));
        QTest::keyClick(&w(), Qt::Key_Down);
        QCOMPARE(pressedButtons(w()), QStringLiteral("ALLCLOSE"));
    }

    // ---- The whole round ----

    void storeCloseAllAndRecall()
    {
        // All shutters are closed first, so each lamp click below turns its slot to '1'.
        holdShutters(QString(24, u'0'));
        const QList<int> opened{1, 5, 12, 16, 22, 23};
        QString pattern(24, u'0');
        for (int s : opened) {
            // Clicking a slot's lamp switches that projector's shutter, which the lamps and nowAll
            // show after two ticks.
            QTest::mouseClick(w().shutterLamp(s), Qt::LeftButton, {}, QPoint(16, 16));
            pattern[s] = u'1';
        }
        QVERIFY(rig->ticks(2));
        QCOMPARE(lampMask(w()), pattern);
        QCOMPARE(w().state().nowAll(), pattern);

        rig->clearReceived();
        Keyboard::setShiftOverride(Keyboard::ShiftOverride::Held);
        // Shift plus the 4 key, sent by keycode, stores the pattern into preset 4 and sends
        // nothing.
        shiftedDigit(&w(), 4);
        Keyboard::setShiftOverride(Keyboard::ShiftOverride::None);
        QCOMPARE(w().state().custumText(4), pattern);
        expectNothingSent();

        // Down closes every shutter, so the recall below has to reopen all six slots.
        QTest::keyClick(&w(), Qt::Key_Down);
        QVERIFY(rig->ticks(2));
        QCOMPARE(lampMask(w()), QString(24, u'0'));
        QCOMPARE(w().state().nowAll(), QString(24, u'0'));
        rig->clearReceived();

        // Plain 4 recalls preset 4: every slot gets a line, 30 for the six opened slots and 31 for
        // the rest.
        QTest::keyClick(&w(), Qt::Key_4);
        QVERIFY(rig->ticks(2));
        QCOMPARE(lampMask(w()), pattern);
        QCOMPARE(w().state().nowAll(), pattern);
        for (int s = 0; s < Slots::Count; ++s)
            QCOMPARE(rig->commands(s), recallBytes(pattern, s));
        QCOMPARE(pressedButtons(w()), QStringLiteral("Custum4Btn"));
    }
};

QTEST_MAIN(TestE2ePresets)
#include "tst_e2e_presets.moc"
