/*
 * Sends one command to all slots in three passes. Each step runs inside slotStep, so a throw at
 * one slot is logged and the pass moves on to the next slot. The command line is built once, and
 * the same bytes go to every slot that passes both checks.
 */
#include "commands/BroadcastCommand.h"

#include "commands/SlotStep.h"
#include "pjlink/ProjectorLinks.h"

namespace Commands {

void broadcastCommand(PanelState &state, ProjectorLinks &links, const QByteArray &command,
                      std::optional<LampColor> lampFilter)
{
    // Three separate passes: every flush before any clear, every clear before any write.
    for (int slot = 0; slot < Slots::Count; ++slot)
        slotStep(slot, "flush", [&] { links.flush(slot); });

    for (int slot = 0; slot < Slots::Count; ++slot)
        slotStep(slot, "clearing the receive buffer", [&] { state.clearListenField(slot); });

    const QByteArray line = PJLink::commandLine(command);
    for (int slot = 0; slot < Slots::Count; ++slot) {
        slotStep(slot, "write", [&] {
            if (!links.isConnected(slot))
                return;
            // The connection check comes first. With no filter, every connected slot is written.
            if (lampFilter && state.lamp(slot) != *lampFilter)
                return;
            links.write(slot, line);
        });
    }
}

} // namespace Commands
