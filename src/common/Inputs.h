#pragma once

#include <QByteArray>
#include <QString>
#include <array>

// The six inputs the operator can switch to, in menu order.
namespace Inputs {

struct Source
{
    const char16_t *caption; // as the menus show it
    const char *code;        // PJLink input number
};

inline constexpr int Count = 6;
inline constexpr std::array<Source, Count> Sources{{
    {u"A1  RGB 1", "11"},
    {u"A2  RGB 2", "12"},
    {u"D1  DIGITAL 1  DVI-D", "31"},
    {u"D2  DIGITAL 2  HDMI", "32"},
    {u"D3  DIGITAL 3  SDI or D-Link", "33"},
    {u"D4  DIGITAL 4  SDI", "34"},
}};

inline QString caption(int i)
{
    return QString::fromUtf16(Sources[i].caption);
}

// "%1INPT 11" and so on, without the carriage return.
inline QByteArray command(int i)
{
    return QByteArray("%1INPT ") + Sources[i].code;
}

} // namespace Inputs
