/*
 * Tests how held keys become one panel command and how key events become table keys. TrackedKeys
 * collects presses and releases into a held set, and KeyChain::command picks one command from it.
 * Escape quits over everything, Down beats Up, Left and Right beat digits, and among digits the
 * lowest preset number wins, with 0 counting as preset 10. keyOf turns a key event into a table
 * key, going by the native keycode when there is one and by the Qt key otherwise, and keycodeOf
 * maps a key back to its keycode.
 */
#include "panel/KeyChain.h"
#include "panel/KeyStateSource.h"

#include <QtTest>

using Key = KeyChain::Key;
using Action = KeyChain::Action;
using Command = KeyChain::Command;

// Lets Command be used as a QTest data column and fetched with QFETCH.
Q_DECLARE_METATYPE(Command)

class TestKeyChain : public QObject
{
    Q_OBJECT

private slots:
    void chain_data()
    {
        QTest::addColumn<QList<Key>>("held");
        QTest::addColumn<Command>("expected");

        // A default Command stands for no action.
        QTest::newRow("nothing held") << QList<Key>{} << Command{};
        QTest::newRow("escape") << QList<Key>{Key::Escape} << Command{Action::Quit, 0};
        QTest::newRow("escape beats everything") << QList<Key>{Key::Digit1, Key::Up, Key::Escape}
                                                 << Command{Action::Quit, 0};
        QTest::newRow("down") << QList<Key>{Key::Down} << Command{Action::AllClose, 0};
        QTest::newRow("up") << QList<Key>{Key::Up} << Command{Action::AllOpen, 0};
        QTest::newRow("down and up: close") << QList<Key>{Key::Up, Key::Down} << Command{Action::AllClose, 0};
        QTest::newRow("left") << QList<Key>{Key::Left} << Command{Action::Preset, 1};
        QTest::newRow("right") << QList<Key>{Key::Right} << Command{Action::Preset, 2};
        // Left with 1 gives preset 1 either way. The Right row that follows shows the arrow beats
        // the digit.
        QTest::newRow("left and 1: preset 1") << QList<Key>{Key::Digit1, Key::Left} << Command{Action::Preset, 1};
        QTest::newRow("right and 1: preset 2") << QList<Key>{Key::Digit1, Key::Right} << Command{Action::Preset, 2};
        QTest::newRow("1 and 2: preset 1") << QList<Key>{Key::Digit2, Key::Digit1} << Command{Action::Preset, 1};
        QTest::newRow("5") << QList<Key>{Key::Digit5} << Command{Action::Preset, 5};
        QTest::newRow("6") << QList<Key>{Key::Digit6} << Command{Action::Preset, 6};
        QTest::newRow("9") << QList<Key>{Key::Digit9} << Command{Action::Preset, 9};
        // 0 stands for preset 10, so next to 9 it loses: 9 is the lower preset.
        QTest::newRow("0: preset 10") << QList<Key>{Key::Digit0} << Command{Action::Preset, 10};
        QTest::newRow("0 and 9: preset 9") << QList<Key>{Key::Digit0, Key::Digit9} << Command{Action::Preset, 9};
    }
    void chain()
    {
        QFETCH(QList<Key>, held);
        QFETCH(Command, expected);
        TrackedKeys keys;
        for (Key k : held)
            keys.pressed(k);
        // Rows list the keys in varied orders, so the result must not depend on the order of
        // pressing.
        QCOMPARE(KeyChain::command(keys.heldKeys()), expected);
    }

    void trackedKeysReleaseAndLoseTheKeyboard()
    {
        TrackedKeys keys;
        keys.pressed(Key::Digit3);
        keys.pressed(Key::Digit1);
        // Releasing 1 leaves 3 held, so the command falls back to preset 3.
        keys.released(Key::Digit1);
        QCOMPARE(KeyChain::command(keys.heldKeys()), (Command{Action::Preset, 3}));
        // Losing the keyboard drops every held key at once.
        keys.keyboardLost();
        QCOMPARE(KeyChain::command(keys.heldKeys()), Command{});
    }

    // The server's keymap is read at each key's own keycode.
    void keycodeOfNamesTheSameKeyAsKeyOf()
    {
        for (int k = 0; k < KeyChain::KeyCount; ++k) {
            // Key_A is not a table key, so only the keycode can produce the expected key.
            const auto key = KeyChain::keyOf(KeyChain::keycodeOf(Key(k)), Qt::Key_A, Qt::NoModifier);
            QCOMPARE(key ? int(*key) : -1, k);
        }
    }

    void keyOf_data()
    {
        QTest::addColumn<quint32>("scanCode");
        QTest::addColumn<int>("qtKey");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("expected"); // -1: not a table key

        // Plain ints, because the modifiers column holds int.
        const int none = Qt::NoModifier;
        const int shift = Qt::ShiftModifier;
        const int keypad = Qt::KeypadModifier;
        // Native keycodes name the physical key whatever it types.
        QTest::newRow("x11 escape") << 9u << int(Qt::Key_Escape) << none << int(Key::Escape);
        QTest::newRow("x11 1") << 10u << int(Qt::Key_1) << none << int(Key::Digit1);
        // Shift changes the typed symbol but not the keycode, so the key is still Digit3.
        QTest::newRow("x11 shift+3 types #") << 12u << int(Qt::Key_NumberSign) << shift << int(Key::Digit3);
        QTest::newRow("x11 9") << 18u << int(Qt::Key_9) << none << int(Key::Digit9);
        QTest::newRow("x11 0") << 19u << int(Qt::Key_0) << none << int(Key::Digit0);
        // A layout where that key types '&' still gives Digit1, going by the keycode.
        QTest::newRow("x11 french 1 types &") << 10u << int(Qt::Key_Ampersand) << none << int(Key::Digit1);
        QTest::newRow("x11 up") << 111u << int(Qt::Key_Up) << none << int(Key::Up);
        QTest::newRow("x11 left") << 113u << int(Qt::Key_Left) << none << int(Key::Left);
        QTest::newRow("x11 right") << 114u << int(Qt::Key_Right) << none << int(Key::Right);
        QTest::newRow("x11 down") << 116u << int(Qt::Key_Down) << none << int(Key::Down);
        // Keypad keys give no table key, even when they carry a digit or an arrow.
        QTest::newRow("x11 keypad 1") << 87u << int(Qt::Key_1) << keypad << -1;
        QTest::newRow("x11 keypad up") << 80u << int(Qt::Key_Up) << keypad << -1;
        // Keycode 38 typing A is outside the table, so no key results.
        QTest::newRow("x11 A") << 38u << int(Qt::Key_A) << none << -1;
        // Without a keycode the Qt key decides.
        QTest::newRow("qt 3") << 0u << int(Qt::Key_3) << none << int(Key::Digit3);
        QTest::newRow("qt shift+3") << 0u << int(Qt::Key_3) << shift << int(Key::Digit3);
        QTest::newRow("qt escape") << 0u << int(Qt::Key_Escape) << none << int(Key::Escape);
        QTest::newRow("qt down") << 0u << int(Qt::Key_Down) << none << int(Key::Down);
        QTest::newRow("qt keypad 1") << 0u << int(Qt::Key_1) << keypad << -1;
        QTest::newRow("qt A") << 0u << int(Qt::Key_A) << none << -1;
    }
    void keyOf()
    {
        QFETCH(quint32, scanCode);
        QFETCH(int, qtKey);
        QFETCH(int, modifiers);
        QFETCH(int, expected);
        const auto key = KeyChain::keyOf(scanCode, qtKey, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(key ? int(*key) : -1, expected);
    }

    void modifiersAlone()
    {
        // Shift, Control, Alt, Meta and AltGr count as modifiers; digits, Escape, letters and
        // arrows do not.
        for (int k : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Meta, Qt::Key_AltGr})
            QVERIFY(KeyChain::isModifierKey(k));
        for (int k : {Qt::Key_1, Qt::Key_Escape, Qt::Key_A, Qt::Key_Up})
            QVERIFY(!KeyChain::isModifierKey(k));
    }
};

QTEST_GUILESS_MAIN(TestKeyChain)
#include "tst_keychain.moc"
