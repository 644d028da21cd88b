/*
 * Records each of these panel routines as "Routine(args)" in calls, naming slots by Slots::code.
 * The shutter-all and Custum overrides then run the panel's own routine. The mouse-down, power,
 * menu, preferences and input overrides only record, and those that return a value return false,
 * so the panel's own code for them never runs.
 */
#include "PanelFixture.h"

void RecordingWindow::ALLshutterOPEN()
{
    calls << QStringLiteral("ALLshutterOPEN()");
    // Recorded before the base runs, so this entry comes before any overridden routine that the
    // base calls in turn.
    ControlWindow::ALLshutterOPEN();
}

void RecordingWindow::ALLshutterCLOSE()
{
    calls << QStringLiteral("ALLshutterCLOSE()");
    ControlWindow::ALLshutterCLOSE();
}

bool RecordingWindow::ShutterCheck_MouseDown(int slot)
{
    // Records the slot's code rather than its index, so a slot reads the same way as it does on
    // the panel.
    calls << QStringLiteral("ShutterCheck_MouseDown(%1)").arg(Slots::code(slot));
    return false;
}

bool RecordingWindow::_poweron_Action()
{
    calls << QStringLiteral("_poweron_Action()");
    return false;
}

bool RecordingWindow::_poweroff_Action()
{
    calls << QStringLiteral("_poweroff_Action()");
    return false;
}

void RecordingWindow::SwitchInput(int source, InputCommands::ShutterFilter filter)
{
    // Any is recorded as All and Open as OpenOnly; any other filter is recorded as ClosedOnly.
    const char *f = filter == InputCommands::ShutterFilter::Any ? "All"
                    : filter == InputCommands::ShutterFilter::Open ? "OpenOnly"
                                                        : "ClosedOnly";
    calls << QStringLiteral("SwitchInput(%1,%2)").arg(source).arg(QLatin1String(f));
}

bool RecordingWindow::PJName_ConstructContextualMenu(int slot, QMenu *menu)
{
    Q_UNUSED(menu);
    calls << QStringLiteral("PJName_ConstructContextualMenu(%1)").arg(Slots::code(slot));
    return false;
}

void RecordingWindow::Custum(int n)
{
    calls << QStringLiteral("Custum(%1)").arg(n);
    ControlWindow::Custum(n);
}

bool RecordingWindow::_Preferences_Action()
{
    calls << QStringLiteral("_Preferences_Action()");
    return false;
}
