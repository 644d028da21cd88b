// The panel's routines, one group per concern. Each is bound to its controls, menu items,
// timers and keys in ControlWindow.cpp; the work itself is done by the plain classes.

#include "commands/PanelCommands.h"
#include "menubar/ControlMenu.h"
#include "panel/ControlWindow.h"
#include "pjlink/ProjectorConnections.h"
#include "presets/ShutterPresets.h"
#include "slotmenu/SlotInputMenu.h"

#include <QAction>
#include <QPointer>
#include <QTimer>

// ---- Connections and polling ----

void ControlWindow::ConectedTimer()
{
    m_connections->tick();
}

void ControlWindow::PortClose()
{
    m_connections->portClose();
}

// ---- Commands: power, inputs, shutters ----

void ControlWindow::ALLshutterOPEN()
{
    m_commands->allShutterOpen();
}

void ControlWindow::ALLshutterCLOSE()
{
    m_commands->allShutterClose();
}

bool ControlWindow::ShutterCheck_MouseDown(int slot)
{
    m_commands->toggleShutter(slot);
    return false;
}

bool ControlWindow::_poweron_Action()
{
    m_commands->powerOn();
    return false;
}

bool ControlWindow::_poweroff_Action()
{
    // The question runs a nested event loop; the program may be quitting when it returns.
    QPointer<ControlWindow> self(this);
    const bool startCountdown = m_commands->powerOff(this);
    if (self && startCountdown)
        m_countdownTimer->start();
    return false;
}

void ControlWindow::CountdownTimer_Action()
{
    if (!m_commands->countdownTick())
        m_countdownTimer->stop();
}

void ControlWindow::SwitchInput(int source, InputCommands::ShutterFilter filter)
{
    InputCommands::run(m_state, *m_connections, source, filter);
}

// ---- Per-projector context menus ----

bool ControlWindow::PJName_ConstructContextualMenu(int slot, QMenu *menu)
{
    return m_slotMenu->constructContextualMenu(slot, menu);
}

bool ControlWindow::PJName_ContextualMenuAction(int slot, QAction *item)
{
    return m_slotMenu->contextualMenuAction(slot, pjNameText(slot), item, this);
}

// ---- Presets ----

void ControlWindow::Custum(int n)
{
    ShutterPresets::custum(m_state, *m_connections, n);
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
