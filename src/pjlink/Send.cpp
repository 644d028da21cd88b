#include "pjlink/Send.h"

#include "pjlink/ProjectorLinks.h"

namespace PJLink {

void clearWay(PanelState &state, ProjectorLinks &links, int slot)
{
    links.flush(slot);
    state.clearListenField(slot);
}

void sendToSlot(PanelState &state, ProjectorLinks &links, int slot, const QByteArray &line)
{
    if (!links.isConnected(slot))
        return;
    clearWay(state, links, slot);
    if (!line.isEmpty())
        links.write(slot, line);
}

void sendToAll(PanelState &state, ProjectorLinks &links, const QByteArray &line,
               std::optional<LampColor> lampFilter)
{
    clearAllWays(state, links);
    writeToConnected(state, links, line, lampFilter);
}

void clearAllWays(PanelState &state, ProjectorLinks &links)
{
    // Every flush before any clear.
    for (int slot = 0; slot < Slots::Count; ++slot)
        links.flush(slot);
    for (int slot = 0; slot < Slots::Count; ++slot)
        state.clearListenField(slot);
}

void writeToConnected(const PanelState &state, ProjectorLinks &links, const QByteArray &line,
                      std::optional<LampColor> lampFilter)
{
    // A slot whose link fails is passed over by its own connected test; nothing stops the
    // slots after it.
    for (int slot = 0; slot < Slots::Count; ++slot) {
        if (!links.isConnected(slot))
            continue;
        if (lampFilter && state.lamp(slot) != *lampFilter)
            continue;
        links.write(slot, line);
    }
}

} // namespace PJLink
