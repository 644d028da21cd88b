#include "commands/InputCommands.h"

#include "commands/BroadcastCommand.h"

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

const Item *find(const QString &itemName)
{
    for (const Item &item : Items)
        if (itemName == QLatin1String(item.name))
            return &item;
    return nullptr;
}

void run(PanelState &state, ProjectorLinks &links, int input, ShutterFilter filter)
{
    if (input < 0 || input >= Inputs::Count)
        return;
    Commands::broadcastCommand(state, links, Inputs::command(input), lampFor(filter));
}

bool runItem(PanelState &state, ProjectorLinks &links, const QString &itemName)
{
    const Item *item = find(itemName);
    if (!item)
        return false;
    run(state, links, item->input, item->filter);
    return true;
}

} // namespace InputCommands
