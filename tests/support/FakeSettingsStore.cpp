#include "FakeSettingsStore.h"

FakeSettingsStore FakeSettingsStore::withFactoryValues()
{
    FakeSettingsStore store;
    for (int s = 0; s < Slots::Count; ++s) {
        // The factory pattern, but on loopback where nothing listens: a panel under test may
        // tick and connect, and must never reach a real network.
        store.addresses[s] = QStringLiteral("127.0.3.%1").arg(10 * (Slots::row(s) + 1) + Slots::column(s));
        store.passwords[s] = QStringLiteral("lanternix");
        store.names[s] = QStringLiteral("PJ-%1").arg(s + 1, 2, 10, QLatin1Char('0'));
    }
    for (int n = 0; n < Slots::PresetCount; ++n)
        store.captions[n] = QStringLiteral("Custum %1").arg(n + 1);
    return store;
}
