#pragma once

#include "panel/PanelState.h"

#include <QByteArray>
#include <optional>

class ProjectorLinks;

namespace Commands {

// Sends one command to every connected projector at once: flushes all 24 links, empties all
// 24 receive buffers, then writes the command line to each connected slot in slot order.
// With a lamp filter only slots whose lamp shows exactly that colour get it; the lamp of a
// slot that is not connected is never looked at. A failure at one slot does not stop the
// slots after it. Runs straight through without returning to the event loop.
void broadcastCommand(PanelState &state, ProjectorLinks &links, const QByteArray &command,
                      std::optional<LampColor> lampFilter = std::nullopt);

} // namespace Commands
