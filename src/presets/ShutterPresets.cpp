#include "presets/ShutterPresets.h"

#include "commands/SlotStep.h"
#include "common/Keyboard.h"
#include "common/Slots.h"
#include "panel/PanelState.h"
#include "pjlink/ProjectorLinks.h"

#include <QList>
#include <QString>

namespace ShutterPresets {

void recall(PanelState &state, ProjectorLinks &links, const QString &mask)
{
    // Positions count characters, not UTF-16 units.
    const QList<uint> chars = mask.toUcs4();
    for (int slot = 0; slot < Slots::Count; ++slot) {
        Commands::slotStep(slot, "preset recall", [&] {
            if (!links.isConnected(slot))
                return;
            links.flush(slot);
            state.clearListenField(slot);
            const uint c = slot < chars.size() ? chars[slot] : 0;
            if (c == '0')
                links.write(slot, PJLink::commandLine("%1AVMT 31"));
            else if (c == '1')
                links.write(slot, PJLink::commandLine("%1AVMT 30"));
        });
    }
}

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
