/*
 * Answers whether Shift is held, and a test override wins over the keyboard. The live modifier
 * state is queried only while the override is None.
 */
#include "common/Keyboard.h"

#include <QGuiApplication>

namespace {
Keyboard::ShiftOverride g_override = Keyboard::ShiftOverride::None;
}

namespace Keyboard {

bool shiftHeld()
{
    switch (g_override) {
    case ShiftOverride::Held: return true;
    case ShiftOverride::Released: return false;
    case ShiftOverride::None: break;
    }
    // Asks the window system for the current modifiers rather than taking those of the last event.
    return QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ShiftModifier);
}

void setShiftOverride(ShiftOverride value)
{
    g_override = value;
}

} // namespace Keyboard
