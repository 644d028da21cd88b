#pragma once

#include "common/SettingsStore.h"
#include "common/Slots.h"

#include <QString>
#include <array>

// Settings as the settings window would hold them, freely changed by a test.
// A new store has every slot disabled, with no address, password or name, and no captions,
// so nothing is connected anywhere a test did not say.
class FakeSettingsStore : public SettingsStore
{
public:
    FakeSettingsStore() = default;

    // The settings window's factory values (password, names, captions; addresses in the
    // factory pattern but on loopback, 127.0.3.11 .. 127.0.3.38); every slot still disabled.
    static FakeSettingsStore withFactoryValues();

    QString address(int slot) const override { return addresses[slot]; }
    QString password(int slot) const override { return passwords[slot]; }
    QString name(int slot) const override { return names[slot]; }
    bool enabled(int slot) const override { return enabledFlags[slot]; }
    QString caption(int preset) const override { return captions[preset]; }

    std::array<QString, Slots::Count> addresses;
    std::array<QString, Slots::Count> passwords;
    std::array<QString, Slots::Count> names;
    std::array<bool, Slots::Count> enabledFlags{};
    std::array<QString, Slots::PresetCount> captions;
};
