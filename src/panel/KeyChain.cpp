/*
 * Maps key events onto a fixed table of fifteen physical keys and turns the set of keys held now
 * into at most one command. keyOf names a key by its native scan code when there is one, or else
 * by its Qt key; command walks the table in order and hands the first held key to commandOf.
 * keycodeOf gives the scan code a keyboard-state source uses to find a key's bit. Rows, the Key
 * enum and KeySet bits must share one order, which is checked at compile time.
 */
#include "panel/KeyChain.h"

namespace {

using Key = KeyChain::Key;

struct KeyRow
{
    Key key;
    quint32 scanCode; // X11 / Wayland (evdev + 8) keycode
    int qtKey;
};

// Table order is test order; row i is Key(i).
constexpr KeyRow Rows[KeyChain::KeyCount] = {
    {Key::Escape, 9, Qt::Key_Escape},
    {Key::Down, 116, Qt::Key_Down},
    {Key::Up, 111, Qt::Key_Up},
    {Key::Left, 113, Qt::Key_Left},
    {Key::Right, 114, Qt::Key_Right},
    {Key::Digit1, 10, Qt::Key_1},
    {Key::Digit2, 11, Qt::Key_2},
    {Key::Digit3, 12, Qt::Key_3},
    {Key::Digit4, 13, Qt::Key_4},
    {Key::Digit5, 14, Qt::Key_5},
    {Key::Digit6, 15, Qt::Key_6},
    {Key::Digit7, 16, Qt::Key_7},
    {Key::Digit8, 17, Qt::Key_8},
    {Key::Digit9, 18, Qt::Key_9},
    {Key::Digit0, 19, Qt::Key_0},
};

// keycodeOf and command reach rows by Key value, so a row out of place would give a key another
// key's code or command; this fails the build instead.
constexpr bool rowsFollowTheKeys()
{
    for (int i = 0; i < KeyChain::KeyCount; ++i)
        if (static_cast<int>(Rows[i].key) != i)
            return false;
    return true;
}
static_assert(rowsFollowTheKeys());

} // namespace

std::optional<KeyChain::Key> KeyChain::keyOf(quint32 nativeScanCode, int qtKey,
                                             Qt::KeyboardModifiers modifiers)
{
    // With a scan code there is no fallback: an unknown nonzero code gives no key, even when qtKey
    // matches a table key.
    if (nativeScanCode != 0) {
        for (const KeyRow &row : Rows)
            if (row.scanCode == nativeScanCode)
                return row.key;
        return std::nullopt;
    }
    // Without a scan code, keypad digits carry the same Qt keys as the main row, so the keypad
    // modifier is what keeps them out.
    if (modifiers.testFlag(Qt::KeypadModifier))
        return std::nullopt;
    for (const KeyRow &row : Rows)
        if (row.qtKey == qtKey)
            return row.key;
    return std::nullopt;
}

bool KeyChain::isModifierKey(int qtKey)
{
    switch (qtKey) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Meta:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_ScrollLock:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Hyper_L:
    case Qt::Key_Hyper_R:
        return true;
    default:
        return false;
    }
}

KeyChain::Command KeyChain::commandOf(Key key)
{
    switch (key) {
    case Key::Escape: return {Action::Quit, 0};
    case Key::Down: return {Action::AllClose, 0};
    case Key::Up: return {Action::AllOpen, 0};
    case Key::Left: return {Action::Preset, 1};
    case Key::Right: return {Action::Preset, 2};
    case Key::Digit0: return {Action::Preset, 10};
    default: break;
    }
    // Digits count up from Digit1: Digit4 is index 8 and Digit1 index 5, so 8 - 5 + 1 gives preset
    // 4. Left and Right share presets 1 and 2 with the digits.
    return {Action::Preset, static_cast<int>(key) - static_cast<int>(Key::Digit1) + 1};
}

// No bounds check: key must be one of the fifteen enum values.
quint32 KeyChain::keycodeOf(Key key)
{
    return Rows[static_cast<int>(key)].scanCode;
}

// Escape is tested first, so it beats any other held key; with Up and Digit3 held, Up's AllOpen
// runs. An empty set gives the default Command, Action::None with preset 0.
KeyChain::Command KeyChain::command(const KeySet &held)
{
    for (const KeyRow &row : Rows)
        if (held.test(static_cast<size_t>(row.key)))
            return commandOf(row.key);
    return {};
}
