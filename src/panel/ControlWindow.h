#pragma once

#include "commands/InputCommands.h"
#include "common/Slots.h"
#include "panel/KeyChain.h"
#include "panel/KeyStateSource.h"
#include "state/PanelState.h"

#include <QMainWindow>
#include <array>
#include <memory>

class BackdropCanvas;
class PanelCommands;
class ProjectorConnections;
class SlotInputMenu;
class BevelButton;
class OvalWidget;
class QAction;
class QLabel;
class QMenu;
class QTimer;

// The control panel. Everything it remembers is in state(); the widgets only show it.
//
// Building it lays out the controls, binds the menu items and runs the opening sequence;
// it is shown at once. The routines of the panel's commands, connections, replies, context
// menus and presets are the virtual entry points below, reached from their controls, menu
// items, timers and keys through the binding tables in ControlWindow.cpp; their bodies live
// in ControlWindowHandlers.cpp.
class ControlWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit ControlWindow(QWidget *parent = nullptr);
    ~ControlWindow() override;

    PanelState &state() { return m_state; }
    const PanelState &state() const { return m_state; }
    ProjectorConnections &connections() { return *m_connections; }

    // The controls, by slot or by group index (PanelButtons). Object names are the design
    // names: ConnectTextS1, ShutterCheckS1, SignalCheckS1, PJNameS1, ALLOPENBtn, ...
    QLabel *connectTextLabel(int slot) const { return m_connectText[slot]; }
    OvalWidget *shutterLamp(int slot) const { return m_shutterCheck[slot]; }
    QLabel *signalLabel(int slot) const { return m_signalCheck[slot]; }
    QLabel *nameLabel(int slot) const { return m_pjName[slot]; }
    BevelButton *shutterButton(int button) const { return m_buttons[button]; }
    OvalWidget *sendingOvalWidget() const { return m_sendingOval; }
    QLabel *countdownLabel() const { return m_countdown; }
    BackdropCanvas *canvas() const { return m_canvas; }
    QTimer *connectTimer() const { return m_connectTimer; }
    QTimer *countdownTimer() const { return m_countdownTimer; }
    QTimer *keydownTimer() const { return m_keydownTimer; }

    // The projector name shown on the slot's name label.
    QString pjNameText(int slot) const;

    // One row of the menu binding table: item name and the handler it runs.
    struct MenuBinding
    {
        const char *itemName;
        bool (ControlWindow::*handler)();
    };
    static const std::array<MenuBinding, 22> &menuBindings();

    // ---- Entry points. Each is bound once; the bodies are in ControlWindowHandlers.cpp. ----

    // Connections and polling.
    // The sockets' own events and the reply parser, run on every change of a receive
    // buffer, live in connections().
    virtual void ConectedTimer();                                 // every ConnectTimer tick
    virtual void PortClose();                                     // close every connected socket

    // Commands: power, inputs, shutters.
    virtual void ALLshutterOPEN();                 // ALLOPENBtn, Up key
    virtual void ALLshutterCLOSE();                // ALLCLOSE, Down key
    virtual bool ShutterCheck_MouseDown(int slot); // press on the slot's lamp
    virtual bool _poweron_Action();
    virtual bool _poweroff_Action();
    virtual void CountdownTimer_Action();          // every CountdownTimer tick
    // The 18 input items: source is an index into Inputs::Sources.
    virtual void SwitchInput(int source, InputCommands::ShutterFilter filter);

    // Per-projector context menu on the name label. The menu is shown only when the
    // first one appended something; the second gets the item chosen from it.
    virtual bool PJName_ConstructContextualMenu(int slot, QMenu *menu);
    virtual bool PJName_ContextualMenuAction(int slot, QAction *item);

    // Presets: n = 1..10 (buttons Custum1Btn..Custum10Btn, keys Left/Right and 1..0).
    virtual void Custum(int n);

    // File menu.
    virtual bool _Preferences_Action();
    virtual bool _FileQuit_Action();

    // The key shortcuts, on the keys held now.
    bool Event_KeyDown();
    void KeydownTimer_Action();
    // Where the keys held now are read; KeyStateSource::forPlatform() until replaced.
    void setKeyStateSource(std::unique_ptr<KeyStateSource> source);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void layoutWindow();
    void createControls();
    void bindState();
    void renderAll();
    void renderLamp(int slot);
    void renderSignal(int slot);
    void renderConnectText(int slot);
    void renderStatusVisible(int slot);
    void renderTileVisible(int slot);
    void renderButton(int button);
    void renderSendingOval();
    void renderPowerMarks();
    void renderCountdown();
    void addMenuHandlers();
    void registerShutdownSteps();

    // The opening sequence and its two halves.
    void Event_Open();
    void OpenVisible();
    void OpenSetting();

    bool savePresets() const;
    void runKeyCommand(KeyChain::Command command);
    void quitFromPanel();
    void showNameMenu(int slot, const QPoint &globalPos);
    void buttonClicked(int button);

    template <std::size_t Item>
    bool inputMenuAction()
    {
        SwitchInput(InputCommands::Items[Item].input, InputCommands::Items[Item].filter);
        return false;
    }
    template <std::size_t... Item>
    static std::array<MenuBinding, sizeof...(Item)> inputMenuBindings(std::index_sequence<Item...>)
    {
        return {{{InputCommands::Items[Item].name, &ControlWindow::inputMenuAction<Item>}...}};
    }

    PanelState m_state;
    std::unique_ptr<KeyStateSource> m_keySource = KeyStateSource::forPlatform();
    // Declared after the state they work on, so they go first.
    std::unique_ptr<ProjectorConnections> m_connections;
    std::unique_ptr<PanelCommands> m_commands;
    std::unique_ptr<SlotInputMenu> m_slotMenu;

    BackdropCanvas *m_canvas = nullptr;
    std::array<QLabel *, Slots::Count> m_connectText{};
    std::array<OvalWidget *, Slots::Count> m_shutterCheck{};
    std::array<QLabel *, Slots::Count> m_signalCheck{};
    std::array<QLabel *, Slots::Count> m_pjName{};
    std::array<BevelButton *, PanelButtons::Count> m_buttons{};
    OvalWidget *m_sendingOval = nullptr;
    QLabel *m_countdown = nullptr;
    QTimer *m_connectTimer = nullptr;
    QTimer *m_countdownTimer = nullptr;
    QTimer *m_keydownTimer = nullptr;
};
