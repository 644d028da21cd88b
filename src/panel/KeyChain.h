#pragma once

#include <Qt>
#include <QtGlobal>
#include <bitset>
#include <optional>

// The panel's keyboard shortcuts. What counts is which physical keys are held, not which
// key raised the event: the first held key in table order wins, and at most one command runs.
// Which keys are held is told by a KeyStateSource.
class KeyChain
{
public:
    // The fifteen physical keys, in the order the chain tests them.
    enum class Key {
        Escape, Down, Up, Left, Right,
        Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9, Digit0,
    };
    static constexpr int KeyCount = 15;

    enum class Action { None, Quit, AllClose, AllOpen, Preset };
    struct Command
    {
        Action action = Action::None;
        int preset = 0; // 1..10 for Action::Preset
        friend bool operator==(const Command &, const Command &) = default;
    };

    // The physical key of a key event. The native scan code names it when there is one
    // (X11/Wayland keycodes), so Shift or another layout does not change the key; without
    // one (synthetic events) the Qt key is used. Keypad keys are never table keys.
    static std::optional<Key> keyOf(quint32 nativeScanCode, int qtKey,
                                    Qt::KeyboardModifiers modifiers);

    // Shift, Control, Alt and the like pressed on their own.
    static bool isModifierKey(int qtKey);

    // The command of one key held alone.
    static Command commandOf(Key key);

    // The X11 keycode of a key (the index into the server's keymap).
    static quint32 keycodeOf(Key key);

    // A set of table keys, indexed by Key.
    using KeySet = std::bitset<KeyCount>;

    // The command of the first held key in table order; Action::None when none is held.
    static Command command(const KeySet &held);
};
