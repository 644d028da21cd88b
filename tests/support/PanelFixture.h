/*
 * Declares RecordingWindow, a ControlWindow in which every routine that tests drive is overridden
 * to add one entry to calls, in the order the routines ran. A test works the panel and then
 * compares calls against the expected sequence. The inline overrides for the connect timer, the
 * port close and the countdown only record.
 */
#pragma once

#include "FakeSettingsStore.h"
#include "common/Slots.h"
#include "panel/ControlWindow.h"

#include <QStringList>

// A control panel that notes which of its routines ran, in order, as "Routine(args)".
class RecordingWindow : public ControlWindow
{
public:
    RecordingWindow() = default;

    // Public so that a test can read and clear it directly; the overrides only ever append to it.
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
