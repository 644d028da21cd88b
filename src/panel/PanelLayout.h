#pragma once

#include "common/Slots.h"
#include "state/PanelState.h"

#include <QRect>
#include <array>

// Where every visible control of the panel sits, in pixels of its 1150 × 588 content area.
// The tile controls do not follow one regular step: columns 7 and 8 and rows F and C are
// off by a pixel here and there, so the edges are listed, not computed.
namespace PanelLayout {

inline constexpr int Width = 1150;
inline constexpr int Height = 588;

// Top-left corner of a slot's tile picture.
inline constexpr int tileX(int slot) { return 20 + 140 * (Slots::column(slot) - 1); }
inline constexpr int tileY(int slot) { return 60 + 120 * Slots::row(slot); }

struct Family
{
    std::array<int, Slots::Columns> left; // by column 1..8
    std::array<int, Slots::Rows> top;     // by row S, F, C
    int width;
    int height;

    constexpr QRect rect(int slot) const
    {
        return QRect(left[Slots::column(slot) - 1], top[Slots::row(slot)], width, height);
    }
};

inline constexpr Family ConnectText{{20, 160, 300, 440, 580, 720, 860, 1000}, {40, 160, 280}, 130, 20};
inline constexpr Family ShutterCheck{{68, 208, 348, 488, 628, 768, 909, 1049}, {73, 193, 313}, 33, 33};
inline constexpr Family SignalCheck{{105, 245, 385, 525, 665, 805, 946, 1087}, {78, 197, 317}, 35, 20};
inline constexpr Family PJName{{20, 160, 300, 440, 580, 720, 860, 1000}, {125, 246, 366}, 130, 20};

struct Button
{
    const char *name;
    const char *caption; // design caption; the presets take theirs from the settings
    int left, top, width, height;
};

// In the group's order (PanelButtons): all open, all close, presets 1..10.
inline constexpr std::array<Button, PanelButtons::Count> Buttons{{
    {"ALLOPENBtn", "ALL OPEN (↑)", 18, 412, 150, 71},
    {"ALLCLOSE", "ALL CLOSE (↓)", 179, 412, 150, 72},
    {"Custum1Btn", "Custum 1", 340, 412, 150, 72},
    {"Custum2Btn", "Custum 2", 501, 412, 150, 72},
    {"Custum3Btn", "Custum 3", 662, 412, 150, 72},
    {"Custum4Btn", "Custum 4", 823, 412, 150, 72},
    {"Custum5Btn", "Custum 5", 984, 412, 150, 72},
    {"Custum6Btn", "Custum 6", 340, 498, 150, 72},
    {"Custum7Btn", "Custum 7", 501, 498, 150, 72},
    {"Custum8Btn", "Custum 8", 662, 498, 150, 72},
    {"Custum9Btn", "Custum 9", 823, 498, 150, 72},
    {"Custum10Btn", "Custum 10", 984, 498, 150, 72},
}};

inline constexpr QRect CanvasAtDesign{0, 0, 20, 588};
inline constexpr QRect SendingOval{1135, 573, 10, 10};
inline constexpr QRect Countdown{71, 495, 206, 82};

// Font pixel sizes; 0 is the application's default.
inline constexpr int ConnectTextFont = 10;
inline constexpr int SignalCheckFont = 16;
inline constexpr int ButtonFont = 16;
inline constexpr int CountdownFont = 72;

} // namespace PanelLayout
