#pragma once

#include "common/Slots.h"

#include <QString>
#include <array>

// The 106 values of the settings window, as one record.
struct SettingsData
{
    std::array<QString, Slots::Count> address;
    std::array<QString, Slots::Count> password;
    std::array<QString, Slots::Count> name;
    std::array<bool, Slots::Count> enabled{};
    std::array<QString, Slots::PresetCount> caption;

    // The factory defaults: the fields' design values and what "設定の初期化" restores.
    static SettingsData factoryDefaults();

    bool operator==(const SettingsData &) const = default;
};
