#pragma once

// Whether Shift is held at this moment, from the live keyboard state.
// Tests set the answer instead of pressing keys.
namespace Keyboard {

bool shiftHeld();

enum class ShiftOverride { None, Held, Released };
void setShiftOverride(ShiftOverride value);

} // namespace Keyboard
