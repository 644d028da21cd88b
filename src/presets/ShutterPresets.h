#pragma once

#include <QString>

class PanelState;
class ProjectorLinks;

// The ten shutter presets Custum1 .. Custum10. One routine for all of them; they differ only in
// their mask (Custum<n>text) and their button (Custum<n>Btn).
namespace ShutterPresets {

inline constexpr int Count = 10;

// Shift held: the current shutter summary (NowAll) becomes preset n's mask, nothing is sent.
// Otherwise the mask is recalled slot by slot in slot order, connected slots only: flush,
// empty the receive buffer, then "%1AVMT 31" for "0", "%1AVMT 30" for "1", nothing for any
// other or missing character; characters after the 24th are ignored. Either way only
// Custum<n>Btn ends pressed. n outside 1..10 does nothing.
void custum(PanelState &state, ProjectorLinks &links, int n);

} // namespace ShutterPresets
