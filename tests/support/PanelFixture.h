#pragma once

#include "common/SettingsStore.h"
#include "common/Slots.h"
#include "panel/ControlWindow.h"

#include <QStringList>
#include <array>

// Settings as the settings window would hold them, freely changed by a test.
class FakeSettingsStore : public SettingsStore
{
public:
    FakeSettingsStore();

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

// A control panel that notes which of its routines ran, in order, as "Routine(args)".
class RecordingWindow : public ControlWindow
{
public:
    RecordingWindow() = default;

    QStringList calls;

    void ConectedTimer() override { calls << QStringLiteral("ConectedTimer()"); }
    void PortClose() override { calls << QStringLiteral("PortClose()"); }
    void ALLshutterOPEN() override;
    void ALLshutterCLOSE() override;
    bool ShutterCheck_MouseDown(int slot) override;
    bool _poweron_Action() override;
    bool _poweroff_Action() override;
    void CountdownTimer_Action() override { calls << QStringLiteral("CountdownTimer_Action()"); }
    void SwitchInput(int source, InputCommands::ShutterFilter filter) override;
    bool PJName_ConstructContextualMenu(int slot, QMenu *menu) override;
    void Custum(int n) override;
    bool _Preferences_Action() override;
};
