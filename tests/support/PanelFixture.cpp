#include "PanelFixture.h"

FakeSettingsStore::FakeSettingsStore()
{
    // The settings window's factory values.
    for (int s = 0; s < Slots::Count; ++s) {
        addresses[s] = QStringLiteral("192.168.0.%1").arg(10 * (Slots::row(s) + 1) + Slots::column(s));
        passwords[s] = QStringLiteral("lanternix");
        names[s] = QStringLiteral("PJ-%1").arg(s + 1, 2, 10, QLatin1Char('0'));
    }
    for (int n = 0; n < Slots::PresetCount; ++n)
        captions[n] = QStringLiteral("Custum %1").arg(n + 1);
}

void RecordingWindow::ALLshutterOPEN()
{
    calls << QStringLiteral("ALLshutterOPEN()");
    ControlWindow::ALLshutterOPEN();
}

void RecordingWindow::ALLshutterCLOSE()
{
    calls << QStringLiteral("ALLshutterCLOSE()");
    ControlWindow::ALLshutterCLOSE();
}

bool RecordingWindow::ShutterCheck_MouseDown(int slot)
{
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
