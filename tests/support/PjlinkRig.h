#pragma once

#include "common/SettingsStore.h"
#include "common/Slots.h"

#include <QString>
#include <array>

class TestProjector;

// Test settings and loopback test projectors for the connection tests.
namespace PjlinkRig {

// Every slot disabled, with no address and no password, until a test says otherwise.
class Settings : public SettingsStore
{
public:
    std::array<QString, Slots::Count> addresses;
    std::array<QString, Slots::Count> passwords;
    std::array<QString, Slots::Count> names;
    std::array<bool, Slots::Count> enabledFlags{};
    std::array<QString, Slots::PresetCount> captions;

    QString address(int slot) const override { return addresses[slot]; }
    QString password(int slot) const override { return passwords[slot]; }
    QString name(int slot) const override { return names[slot]; }
    bool enabled(int slot) const override { return enabledFlags[slot]; }
    QString caption(int preset) const override { return captions[preset]; }
};

// Starts the projector on the first 127.0.0.N:4352, N from `first` to `last`, that is free
// (other test programs may hold some). Returns the address, or an empty text.
QString startOnLoopback(TestProjector &projector, int first, int last = 254);

} // namespace PjlinkRig
