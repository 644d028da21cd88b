#pragma once

#include <QByteArray>
#include <QString>
#include <array>

// The six inputs the operator can switch to, in menu order.
namespace Inputs {

struct Source
{
    const char16_t *caption;       // as the menus show it
    const char *code;              // PJLink input number
    const char16_t *actionCaption; // the caption padded for a question's action button
};

inline constexpr int Count = 6;
// The action-button pads are not symmetric everywhere: the ideographic space sits at the outer
// edge on the left, and right after the caption on the right.
inline constexpr std::array<Source, Count> Sources{{
    {u"A1  RGB 1", "11", u"\u3000      A1  RGB 1\u3000      "},
    {u"A2  RGB 2", "12", u"\u3000      A2  RGB 2\u3000      "},
    {u"D1  DIGITAL 1  DVI-D", "31", u"      D1  DIGITAL 1  DVI-D     "},
    {u"D2  DIGITAL 2  HDMI", "32", u"\u3000     D2  DIGITAL 2  HDMI\u3000     "},
    {u"D3  DIGITAL 3  SDI or D-Link", "33", u"  D3  DIGITAL 3  SDI or D-Link  "},
    {u"D4  DIGITAL 4  SDI", "34", u"\u3000    D4  DIGITAL 4  SDI\u3000    "},
}};

inline QString caption(int i)
{
    return QString::fromUtf16(Sources[i].caption);
}

inline QString actionCaption(int i)
{
    return QString::fromUtf16(Sources[i].actionCaption);
}

// "%1INPT 11" and so on, without the carriage return.
inline QByteArray command(int i)
{
    return QByteArray("%1INPT ") + Sources[i].code;
}

} // namespace Inputs
