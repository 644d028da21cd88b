/*
 * Builds the factory record: every slot gets an address from its row and column, one shared
 * password and a two-digit name, and starts disabled, while the captions are numbered 1 to 10.
 */
#include "files/SettingsData.h"

SettingsData SettingsData::factoryDefaults()
{
    SettingsData d;
    for (int i = 0; i < Slots::Count; ++i) {
        const int row = Slots::row(i) + 1;
        // Example: index 9 is F2, so row 2 and column 2 give 192.168.0.22.
        d.address[i] = QStringLiteral("192.168.0.") + QString::number(10 * row + Slots::column(i));
        d.password[i] = QStringLiteral("lanternix");
        d.name[i] = QStringLiteral("PJ-%1").arg(Slots::position(i), 2, 10, QLatin1Char('0'));
        d.enabled[i] = false;
    }
    for (int n = 0; n < Slots::PresetCount; ++n)
        d.caption[n] = QStringLiteral("Custum ") + QString::number(n + 1);
    return d;
}
