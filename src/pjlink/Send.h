#pragma once

#include "state/PanelState.h"

#include <QByteArray>
#include <optional>

class ProjectorLinks;

// The two ways a line goes out to projectors. Every query and command uses one of them, so
// the order on the wire (flush, empty the receive buffer, write) is written once.
namespace PJLink {

// Pushes out what is still queued for the slot and empties its receive buffer, so a reply
// that arrives next is read on its own.
void clearWay(PanelState &state, ProjectorLinks &links, int slot);

// To one slot, only while it is connected: clears the way, then writes the line (nothing
// when the line is empty).
void sendToSlot(PanelState &state, ProjectorLinks &links, int slot, const QByteArray &line);

// To every connected slot at once: clearAllWays, then writeToConnected, without returning to
// the event loop.
void sendToAll(PanelState &state, ProjectorLinks &links, const QByteArray &line,
               std::optional<LampColor> lampFilter = std::nullopt);

// The two halves of sendToAll, for the poll, which turns its dot in between.
// Flushes all 24 links, then empties all 24 receive buffers.
void clearAllWays(PanelState &state, ProjectorLinks &links);
// Writes the line to each connected slot in slot order. With a lamp filter only slots whose
// lamp shows exactly that colour get it; the lamp of a slot that is not connected is never
// looked at.
void writeToConnected(const PanelState &state, ProjectorLinks &links, const QByteArray &line,
                      std::optional<LampColor> lampFilter = std::nullopt);

} // namespace PJLink
