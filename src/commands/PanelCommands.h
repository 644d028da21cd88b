#pragma once

#include "commands/InputCommands.h"
#include "state/PanelState.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

class ProjectorLinks;
class QWidget;

// The control panel's commands for all projectors: power, inputs, all shutters, and the
// shutter toggle of one lamp. Works on the panel's state and links only; the window calls it
// from its handlers and mirrors the state.
//
// Lifetime: make this object a child of the control panel window (or otherwise destroy it no
// later than the state and the links). powerOff() runs a modal dialog with its own event
// loop; if this object, the state or the links (when they are a QObject) are destroyed
// meanwhile, powerOff() touches nothing afterwards and returns false.
class PanelCommands : public QObject
{
    Q_OBJECT

public:
    static inline const QString PowerOffMessage =
        QStringLiteral("            電源をOFFにしますか？                 ");
    static inline const QString PowerOffCaption = QStringLiteral("　POWER OFF　");
    static inline const QString CountdownStart = QStringLiteral("183");

    PanelCommands(PanelState &state, ProjectorLinks &links, QObject *parent = nullptr);

    // The send-to-all routine, for the commands built on it.
    void broadcast(const QByteArray &command, std::optional<LampColor> lampFilter = std::nullopt);

    // Menu item poweron: "%1POWR 1" to every connected projector; the power-on item is checked.
    void powerOn();

    // Menu item poweroff: asks first. Confirmed: "%1POWR 0" to every connected projector, the
    // power-off item checked, the countdown shown (from "183" again when it had stopped).
    // Cancelled: nothing sent, the power-on item checked.
    // Returns true when the countdown timer must be started now; a running one is left alone.
    bool powerOff(QWidget *dialogParent);

    // One tick of the countdown timer. Returns whether the timer keeps running; false means
    // stop it (the label stays at "0").
    bool countdownTick();
    bool countdownRunning() const { return m_countdownRunning; }

    // "ALL OPEN (↑)" / Up, "ALL CLOSE (↓)" / Down: the command to every connected projector,
    // then only its own button of the twelve shows pressed.
    void allShutterOpen();
    void allShutterClose();

    // A press on the lamp of one slot: the opposite shutter command to that projector when its
    // lamp shows open or closed; nothing at all when it is not connected.
    void toggleShutter(int slot);

private:
    PanelState &m_state;
    ProjectorLinks &m_links;
    QPointer<PanelState> m_stateGuard;
    bool m_countdownRunning = false;
};
