// The panel's routines, one group per concern. Each is already bound to its controls,
// menu items, timers and keys (ControlWindow.cpp); filling a body in is all it takes.

#include "common/Shutdown.h"
#include "panel/ControlWindow.h"

// ---- Connections and polling ----

void ControlWindow::ConectedTimer()
{
}

void ControlWindow::PortClose()
{
}

void ControlWindow::SetSocketAddress(int slot, const QString &address)
{
    Q_UNUSED(slot);
    Q_UNUSED(address);
}

void ControlWindow::TCPSocket_DataAvailable(int slot)
{
    Q_UNUSED(slot);
}

void ControlWindow::TCPSocket_Connected(int slot)
{
    Q_UNUSED(slot);
}

// ---- Replies ----

void ControlWindow::ListenField_TextChange(int slot)
{
    Q_UNUSED(slot);
}

// ---- Commands: power, inputs, shutters ----

void ControlWindow::ALLshutterOPEN()
{
    m_state.pressOnly(PanelButtons::AllOpen);
}

void ControlWindow::ALLshutterCLOSE()
{
    m_state.pressOnly(PanelButtons::AllClose);
}

bool ControlWindow::ShutterCheck_MouseDown(int slot)
{
    Q_UNUSED(slot);
    return false;
}

bool ControlWindow::_poweron_Action()
{
    return false;
}

bool ControlWindow::_poweroff_Action()
{
    return false;
}

void ControlWindow::CountdownTimer_Action()
{
}

void ControlWindow::SwitchInput(int source, InputCommands::ShutterFilter filter)
{
    Q_UNUSED(source);
    Q_UNUSED(filter);
}

// ---- Per-projector context menus ----

bool ControlWindow::PJName_ConstructContextualMenu(int slot, QMenu *menu)
{
    Q_UNUSED(slot);
    Q_UNUSED(menu);
    return false;
}

bool ControlWindow::PJName_ContextualMenuAction(int slot, QAction *item)
{
    Q_UNUSED(slot);
    Q_UNUSED(item);
    return false;
}

// ---- Presets ----

void ControlWindow::Custum(int n)
{
    m_state.pressOnly(PanelButtons::preset(n));
}

// ---- File menu ----

bool ControlWindow::_Preferences_Action()
{
    return false;
}

bool ControlWindow::_FileQuit_Action()
{
    quitFromPanel();
    return false;
}
