#pragma once

#include "common/Inputs.h"
#include "state/PanelState.h"

#include <QString>
#include <array>
#include <optional>

class ProjectorLinks;

// The input switching items of the menu "入力切替": the six inputs for every connected
// projector, and the same six for the projectors whose lamp shows the shutter open
// (submenu "for SHUTTER OPEN PJ") or closed (submenu "for SHUTTER CLOSE PJ").
namespace InputCommands {

enum class ShutterFilter { Any, Open, Closed };

struct Item
{
    const char *name;     // the menu item's name (its action's object name)
    int input;            // index into Inputs::Sources
    ShutterFilter filter;
};

inline constexpr int ItemCount = Inputs::Count * 3;

// In the order the panel binds them; names spelled exactly as the menu names its items.
inline constexpr std::array<Item, ItemCount> Items{{
    {"RGB1menu", 0, ShutterFilter::Any},
    {"RGB2menu", 1, ShutterFilter::Any},
    {"digital1menu", 2, ShutterFilter::Any},
    {"digital2menu", 3, ShutterFilter::Any},
    {"digital3menu", 4, ShutterFilter::Any},
    {"digital4menu", 5, ShutterFilter::Any},
    {"forSHUTTEROPENPJDIGITAL1DVID", 2, ShutterFilter::Open},
    {"forSHUTTEROPENPJDIGITAL2HDMI", 3, ShutterFilter::Open},
    {"forSHUTTEROPENPJDIGITAL3", 4, ShutterFilter::Open},
    {"forSHUTTEROPENPJDIGITAL4", 5, ShutterFilter::Open},
    {"forSHUTTEROPENPJRGB1", 0, ShutterFilter::Open},
    {"forSHUTTEROPENPJRGB2", 1, ShutterFilter::Open},
    {"foSHUTTERCLOSEPJDIGITAL1DVID", 2, ShutterFilter::Closed},
    {"foSHUTTERCLOSEPJDIGITAL2HDMI", 3, ShutterFilter::Closed},
    {"foSHUTTERCLOSEPJDIGITAL3SDIorDLink", 4, ShutterFilter::Closed},
    {"foSHUTTERCLOSEPJDIGITAL4SDI", 5, ShutterFilter::Closed},
    {"foSHUTTERCLOSEPJRGB1", 0, ShutterFilter::Closed},
    {"foSHUTTERCLOSEPJRGB2", 1, ShutterFilter::Closed},
}};

// The lamp colour a slot must show to be switched; none for the unfiltered items.
std::optional<LampColor> lampFor(ShutterFilter filter);

// Switches the input of every connected projector that passes the filter.
void run(PanelState &state, ProjectorLinks &links, int input, ShutterFilter filter);

} // namespace InputCommands
