/*
 * Stores or recalls the ten shutter masks held in PanelState. With shift held, the current summary
 * is copied into the preset's text. Otherwise each character of that text drives one slot's
 * shutter through sendToSlot. Either way, only that preset's button ends pressed.
 */
#include "presets/ShutterPresets.h"

#include "common/Keyboard.h"
#include "common/Slots.h"
#include "pjlink/ProjectorLinks.h"
#include "pjlink/Send.h"
#include "state/PanelState.h"

#include <QList>
#include <QString>

namespace ShutterPresets {

namespace {

void recall(PanelState &state, ProjectorLinks &links, const QString &mask)
{
    // Positions count characters, not UTF-16 units.
    const QList<uint> chars = mask.toUcs4();
    for (int slot = 0; slot < Slots::Count; ++slot) {
        // Example: mask "10" sends "%1AVMT 30" to slot 0 and "%1AVMT 31" to slot 1. Every later
        // slot gets 0 here, so for connected slots its way is only cleared.
        const uint c = slot < chars.size() ? chars[slot] : 0;
        QByteArray line; // any other character: the way is cleared, nothing is sent
        if (c == '0')
            line = PJLink::commandLine("%1AVMT 31");
        else if (c == '1')
            line = PJLink::commandLine("%1AVMT 30");
        PJLink::sendToSlot(state, links, slot, line);
    }
}

} // namespace

void custum(PanelState &state, ProjectorLinks &links, int n)
{
    if (n < 1 || n > Count)
        return;
    if (Keyboard::shiftHeld())
        state.setCustumText(n, state.nowAll());
    else
        recall(state, links, state.custumText(n));
    state.pressOnly(PanelButtons::preset(n));
}

} // namespace ShutterPresets
