#pragma once

// A shutter lamp shows exactly one of these; commands compare them for equality. Grey: no state
// yet (or not connected); yellow: open; black: closed; red: the projector reported a power error.
enum class LampColor { Grey, Yellow, Black, Red };
