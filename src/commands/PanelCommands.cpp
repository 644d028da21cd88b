#include "commands/PanelCommands.h"

#include "common/Dialogs.h"
#include "pjlink/ProjectorLinks.h"
#include "pjlink/Send.h"

PanelCommands::PanelCommands(PanelState &state, ProjectorLinks &links, QObject *parent)
    : QObject(parent)
    , m_state(state)
    , m_links(links)
    , m_stateGuard(&state)
{
}

void PanelCommands::broadcast(const QByteArray &command, std::optional<LampColor> lampFilter)
{
    PJLink::sendToAll(m_state, m_links, PJLink::commandLine(command), lampFilter);
}

void PanelCommands::powerOn()
{
    broadcast("%1POWR 1");
    m_state.setPowerMark(PowerMark::On);
}

bool PanelCommands::powerOff(QWidget *dialogParent)
{
    // The dialog runs its own event loop: the panel may close before it returns.
    const QPointer<PanelCommands> self(this);
    const QPointer<QObject> linksGuard(dynamic_cast<QObject *>(&m_links));
    const bool linksAreQObject = linksGuard;

    const bool confirmed =
        Dialogs::confirm(dialogParent, PowerOffMessage, PowerOffCaption, Dialogs::CancelCaption);

    if (!self || !m_stateGuard || (linksAreQObject && !linksGuard))
        return false;

    if (!confirmed) {
        m_state.setPowerMark(PowerMark::On);
        return false;
    }

    broadcast("%1POWR 0");
    m_state.setPowerMark(PowerMark::Off);
    bool startTimer = false;
    // A countdown that has reached "0" is over, even before the tick that stops its timer.
    if (!m_countdownRunning || m_state.countdown() == u"0") {
        m_state.setCountdown(CountdownStart);
        m_countdownRunning = true;
        startTimer = true;
    }
    m_state.setCountdownVisible(true);
    return startTimer;
}

bool PanelCommands::countdownTick()
{
    const QString text = m_state.countdown();
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value <= 0) {
        // "0" stops; anything else that is not a count cannot go on either.
        m_state.setCountdown(QStringLiteral("0"));
        m_countdownRunning = false;
        return false;
    }
    m_state.setCountdown(QString::number(value - 1));
    m_countdownRunning = true;
    return true;
}

void PanelCommands::allShutterOpen()
{
    broadcast("%1AVMT 30");
    m_state.pressOnly(PanelButtons::AllOpen);
}

void PanelCommands::allShutterClose()
{
    broadcast("%1AVMT 31");
    m_state.pressOnly(PanelButtons::AllClose);
}

void PanelCommands::toggleShutter(int slot)
{
    if (slot < 0 || slot >= Slots::Count)
        return;
    QByteArray line; // a grey or red lamp gets nothing, but the way is cleared all the same
    if (m_state.lamp(slot) == LampColor::Yellow)
        line = PJLink::commandLine("%1AVMT 31");
    else if (m_state.lamp(slot) == LampColor::Black)
        line = PJLink::commandLine("%1AVMT 30");
    PJLink::sendToSlot(m_state, m_links, slot, line);
}
