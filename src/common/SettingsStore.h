#pragma once

#include <QString>

// The live settings the control panel reads: one value per call, never cached.
// The settings window is the one real store; tests may install their own.
class SettingsStore
{
public:
    virtual ~SettingsStore() = default;

    virtual QString address(int slot) const = 0;
    virtual QString password(int slot) const = 0;
    virtual QString name(int slot) const = 0;
    virtual bool enabled(int slot) const = 0;
    virtual QString caption(int preset) const = 0; // preset 0..9

    // The store in force: the settings window, or whatever a test installed.
    // Never creates a window; null only when no store exists at all.
    static const SettingsStore *current();
    static void install(const SettingsStore *store);
};
