#pragma once

#include <QString>
#include <array>

// The 24 projector positions, always walked in this order: S1..S8, F1..F8, C1..C8.
namespace Slots {

inline constexpr int Count = 24;
inline constexpr int Columns = 8;
inline constexpr int Rows = 3;
inline constexpr int PresetCount = 10;
inline constexpr std::array<char, Rows> RowLetters{'S', 'F', 'C'};

// Index 0..23 in slot order.
inline constexpr int row(int index) { return index / Columns; }          // 0 = S, 1 = F, 2 = C
inline constexpr int column(int index) { return index % Columns + 1; }   // 1..8
inline constexpr int position(int index) { return index + 1; }           // 1..24

// "S1" .. "C8": the suffix of every per-slot object name.
inline QString code(int index)
{
    return QString(QChar(RowLetters[row(index)])) + QString::number(column(index));
}

// -1 when the text is no slot code.
inline int indexOf(const QString &slotCode)
{
    for (int i = 0; i < Count; ++i)
        if (code(i) == slotCode)
            return i;
    return -1;
}

} // namespace Slots
