#pragma once

#include <QFont>

// The application font at a size in pixels (design sizes are pixels); 0 keeps the default size.
inline QFont pixelFont(int pixels)
{
    QFont f;
    if (pixels > 0)
        f.setPixelSize(pixels);
    return f;
}
