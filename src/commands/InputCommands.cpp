/*
 * Maps a shutter filter to the lamp colour that stands for it and sends an input switch to every
 * projector that passes. Open needs a yellow lamp, Closed a black one, and Any sends to all.
 */
#include "commands/InputCommands.h"

#include "pjlink/ProjectorLinks.h"
#include "pjlink/Send.h"

namespace InputCommands {

std::optional<LampColor> lampFor(ShutterFilter filter)
{
    switch (filter) {
    case ShutterFilter::Open: return LampColor::Yellow;
    case ShutterFilter::Closed: return LampColor::Black;
    case ShutterFilter::Any: break;
    }
    return std::nullopt;
}

void run(PanelState &state, ProjectorLinks &links, int input, ShutterFilter filter)
{
    // An index outside the six inputs sends nothing, because Inputs::command indexes Sources
    // unchecked.
    if (input < 0 || input >= Inputs::Count)
        return;
    PJLink::sendToAll(state, links, PJLink::commandLine(Inputs::command(input)), lampFor(filter));
}

} // namespace InputCommands
