/*
 * Builds and runs the 24-slot control panel. The constructor works in a fixed order: connections,
 * commands and slot menu over the shared PanelState, then the frame, widgets and timers, the state
 * bindings, menu handlers, shutdown steps and the opening routine. The slot widgets' looks follow
 * the state: each PanelState signal drives a render method, and a clicked button is re-rendered
 * from the state after its routine. Key presses and releases go to the KeyStateSource and KeyChain
 * turns the held set into a command; the close box and the quit key command end in Shutdown::run,
 * for which the window registers its poll stop, connection close and preset save.
 */
#include "panel/ControlWindow.h"

#include "commands/PanelCommands.h"
#include "common/Documents.h"
#include "common/Fonts.h"
#include "common/Resources.h"
#include "common/SettingsStore.h"
#include "common/Shutdown.h"
#include "common/Version.h"
#include "files/PresetFile.h"
#include "menubar/ControlMenu.h"
#include "panel/PanelLayout.h"
#include "panel/PanelWidgets.h"
#include "pjlink/ProjectorConnections.h"
#include "slotmenu/SlotInputMenu.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPointer>
#include <QTimer>
#include <QWindow>

#include <algorithm>

namespace {

// Every status label is made here alike: centred plain text that takes no focus, with only its
// text colour set, so it shows the board behind it unless a caller fills its background.
QLabel *makeLabel(QWidget *parent, const QString &name, const QRect &geometry, int pixelSize,
                  const QColor &textColor)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(geometry);
    label->setFont(pixelFont(pixelSize));
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    label->setFocusPolicy(Qt::NoFocus);
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, textColor);
    label->setPalette(pal);
    return label;
}

// A status line with a long address is narrowed to fit its label rather than clipped.
void setFittedText(QLabel *label, const QString &text)
{
    // Measuring starts from the unstretched font, so a label narrowed for a long address widens
    // again for a shorter text.
    QFont f = label->font();
    f.setStretch(QFont::Unstretched);
    // Two pixels of the label's width are held back from the text.
    const int room = label->width() - 2;
    const int needed = QFontMetrics(f).horizontalAdvance(text);
    // Example: room 100 and needed 150 give a first stretch of 66 (integer division); the loop
    // then tries 64, 62 and 60 and ends once the stretch is no longer above 60, whether the text
    // fits or not.
    if (needed > room) {
        // Widths do not scale exactly with the stretch: step down until it fits.
        int stretch = std::max(60, 100 * room / needed);
        f.setStretch(stretch);
        while (stretch > 60 && QFontMetrics(f).horizontalAdvance(text) > room)
            f.setStretch(stretch -= 2);
    }
    label->setFont(f);
    label->setText(text);
}

QColor ovalQColor(OvalColor color)
{
    // Every colour other than Green shows as yellow.
    return color == OvalColor::Green ? QColor(0, 255, 0) : QColor(255, 255, 0);
}

// Live reads of the settings, one value per call; no store means nothing enabled.
const SettingsStore *store()
{
    return SettingsStore::current();
}

} // namespace

// ---- The menu binding table: item name -> handler, in registration order. ----

const std::array<ControlWindow::MenuBinding, 22> &ControlWindow::menuBindings()
{
    using W = ControlWindow;
    // Built once on first use. The four named rows take places 0 to 3 and the copied input rows
    // fill the rest from place 4, which leaves room for exactly 18 of them.
    static const std::array<MenuBinding, 22> table = [] {
        std::array<MenuBinding, 22> t{{
            {"Preferences", &W::_Preferences_Action},
            {"FileQuit", &W::_FileQuit_Action},
            {"poweron", &W::_poweron_Action},
            {"poweroff", &W::_poweroff_Action},
        }};
        // The 18 input items, from the one table of inputs and filters.
        const auto inputs = inputMenuBindings(std::make_index_sequence<InputCommands::ItemCount>{});
        std::copy(inputs.begin(), inputs.end(), t.begin() + 4);
        return t;
    }();
    return table;
}

// ---- Building ----

ControlWindow::ControlWindow(QWidget *parent)
    : QMainWindow(parent)
{
    loadResources();
    // The connections come before the commands and the slot menu, which are given them by
    // reference, and all three work on m_state.
    m_connections = std::make_unique<ProjectorConnections>(m_state);
    m_commands = std::make_unique<PanelCommands>(m_state, *m_connections);
    m_slotMenu = std::make_unique<SlotInputMenu>(*m_connections, m_state, this);
    // layoutWindow makes the central widget that createControls places everything on; bindState
    // needs those widgets, as its first render writes into each of them.
    layoutWindow();
    createControls();
    bindState();
    addMenuHandlers();
    // The steps are registered with this window as context, so a window destroyed before the
    // shutdown has its steps skipped.
    registerShutdownSteps();
    // Event_Open comes after bindState, so every state change it makes shows at once through the
    // render methods.
    Event_Open();
    show();
}

ControlWindow::~ControlWindow() = default;

void ControlWindow::layoutWindow()
{
    // Each window gets its own bar from the shared actions; the loop below reaches only the menus
    // of this bar.
    setMenuBar(ControlMenu::instance()->createMenuBar(this));
    // A key released while a menu is open or another window has the focus is never seen
    // here: forget what was held.
    for (QMenu *menu : menuBar()->findChildren<QMenu *>())
        connect(menu, &QMenu::aboutToShow, this, [this] { m_keySource->keyboardLost(); });
    // Any move of the focus away from this window's own native window, to a popup, another window
    // or none, counts as losing the keyboard.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow *focus) {
        if (focus != windowHandle())
            m_keySource->keyboardLost();
    });
    setWindowTitle(QString::fromUtf16(Version::Title));
    // CustomizeWindowHint with only these hints leaves out the maximize button.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("ControlPanelContent"));
    content->setFixedSize(PanelLayout::Width, PanelLayout::Height);
    content->setFocusPolicy(Qt::NoFocus);
    // The board is drawn on the canvas; black shows until it is.
    content->setAutoFillBackground(true);
    QPalette pal = content->palette();
    pal.setColor(QPalette::Window, Qt::black);
    content->setPalette(pal);
    setCentralWidget(content);
    // With SetFixedSize the main window's layout sizes the window to the fixed content plus the
    // menu bar and keeps it from being resized.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void ControlWindow::createControls()
{
    QWidget *content = centralWidget();

    // The canvas first, so that everything else lies in front of it.
    m_canvas = new BackdropCanvas(content);
    m_canvas->setObjectName(QStringLiteral("Canvas1"));
    // The canvas starts at its design rectangle; Event_Open later stretches it over the whole
    // content.
    m_canvas->setGeometry(PanelLayout::CanvasAtDesign);

    for (int s = 0; s < Slots::Count; ++s) {
        const QString code = Slots::code(s);
        m_connectText[s] = makeLabel(content, QStringLiteral("ConnectText") + code,
                                     PanelLayout::ConnectText.rect(s),
                                     PanelLayout::ConnectTextFont, Qt::black);
        // The design text, which stays until the state has a connect text for the slot.
        m_connectText[s]->setText(QStringLiteral("UNConnect"));

        // Starts grey; renderLamp sets its fill from the slot's lamp state from then on.
        m_shutterCheck[s] = new OvalWidget(lampQColor(LampColor::Grey), Qt::white, 2.0, content);
        m_shutterCheck[s]->setObjectName(QStringLiteral("ShutterCheck") + code);
        m_shutterCheck[s]->setGeometry(PanelLayout::ShutterCheck.rect(s));
        // Each lambda keeps its own slot index s, so one handler serves all 24 ovals.
        connect(m_shutterCheck[s], &OvalWidget::pressed, this,
                [this, s] { ShutterCheck_MouseDown(s); });

        m_signalCheck[s] = makeLabel(content, QStringLiteral("SignalCheck") + code,
                                     PanelLayout::SignalCheck.rect(s),
                                     PanelLayout::SignalCheckFont, Qt::white);

        m_pjName[s] = makeLabel(content, QStringLiteral("PJName") + code, PanelLayout::PJName.rect(s), 0,
                                Qt::black);
        m_pjName[s]->setAutoFillBackground(true); // opaque: covers the board
        QPalette pal = m_pjName[s]->palette();
        pal.setColor(QPalette::Window, QColor(0xec, 0xec, 0xec));
        m_pjName[s]->setPalette(pal);
        // A right click asks for the slot's name menu at the click's screen position.
        m_pjName[s]->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_pjName[s], &QLabel::customContextMenuRequested, this,
                [this, s](const QPoint &pos) { showNameMenu(s, m_pjName[s]->mapToGlobal(pos)); });
    }

    for (int b = 0; b < PanelButtons::Count; ++b) {
        // Button b takes place b in the design table, so the PanelButtons index, the table row and
        // m_buttons agree.
        const PanelLayout::Button &design = PanelLayout::Buttons[b];
        auto *button = new BevelButton(QString::fromUtf8(design.caption), content);
        button->setObjectName(QString::fromLatin1(design.name));
        button->setGeometry(design.left, design.top, design.width, design.height);
        button->setFont(pixelFont(PanelLayout::ButtonFont));
        // Bound to the click only: the pressed state set by the program runs nothing.
        connect(button, &BevelButton::clicked, this, [this, b] { buttonClicked(b); });
        m_buttons[b] = button;
    }

    m_sendingOval = new OvalWidget(ovalQColor(OvalColor::Green), Qt::black, 0.0, content);
    m_sendingOval->setObjectName(QStringLiteral("SendingOval"));
    m_sendingOval->setGeometry(PanelLayout::SendingOval);

    m_countdown = makeLabel(content, QStringLiteral("countdown"), PanelLayout::Countdown,
                            PanelLayout::CountdownFont, Qt::black);

    // All three timers start here, but Event_Open, which runs later in the constructor, stops the
    // countdown and key timers again, so of these only ConnectTimer runs once the panel is open.
    m_connectTimer = new QTimer(this);
    m_connectTimer->setObjectName(QStringLiteral("ConnectTimer"));
    m_connectTimer->setInterval(1000);
    connect(m_connectTimer, &QTimer::timeout, this, [this] { ConectedTimer(); });
    m_connectTimer->start();

    m_countdownTimer = new QTimer(this);
    m_countdownTimer->setObjectName(QStringLiteral("CountdownTimer"));
    m_countdownTimer->setInterval(1000);
    connect(m_countdownTimer, &QTimer::timeout, this, [this] { CountdownTimer_Action(); });
    m_countdownTimer->start();

    m_keydownTimer = new QTimer(this);
    m_keydownTimer->setObjectName(QStringLiteral("KeydownTimer"));
    // While the key timer runs, a held key combination repeats its command every 50 ms, apart from
    // the keyboard's own repeat.
    m_keydownTimer->setInterval(50);
    connect(m_keydownTimer, &QTimer::timeout, this, [this] { KeydownTimer_Action(); });
    m_keydownTimer->start();
}

// The widgets follow the state; every change shows at once.
void ControlWindow::bindState()
{
    PanelState *st = &m_state;
    connect(st, &PanelState::lampChanged, this, &ControlWindow::renderLamp);
    connect(st, &PanelState::signalCodeChanged, this, &ControlWindow::renderSignal);
    connect(st, &PanelState::connectTextChanged, this, &ControlWindow::renderConnectText);
    connect(st, &PanelState::statusVisibleChanged, this, &ControlWindow::renderStatusVisible);
    connect(st, &PanelState::tileVisibleChanged, this, &ControlWindow::renderTileVisible);
    connect(st, &PanelState::buttonPressedChanged, this, &ControlWindow::renderButton);
    connect(st, &PanelState::sendingOvalChanged, this, &ControlWindow::renderSendingOval);
    connect(st, &PanelState::powerMarkChanged, this, &ControlWindow::renderPowerMarks);
    connect(st, &PanelState::countdownChanged, this, &ControlWindow::renderCountdown);
    // The signals report only later changes, so the current state is copied into every widget once
    // here.
    renderAll();
}

void ControlWindow::renderAll()
{
    for (int s = 0; s < Slots::Count; ++s) {
        renderLamp(s);
        renderSignal(s);
        renderConnectText(s);
        renderStatusVisible(s);
        renderTileVisible(s);
    }
    for (int b = 0; b < PanelButtons::Count; ++b)
        renderButton(b);
    renderSendingOval();
    renderPowerMarks();
    renderCountdown();
}

void ControlWindow::renderLamp(int s)
{
    m_shutterCheck[s]->setFillColor(lampQColor(m_state.lamp(s)));
}

void ControlWindow::renderSignal(int s)
{
    m_signalCheck[s]->setText(m_state.signalCode(s));
}

void ControlWindow::renderConnectText(int s)
{
    if (!m_state.connectText(s).isEmpty()) // until then the label keeps its design text
        setFittedText(m_connectText[s], m_state.connectText(s));
}

void ControlWindow::renderStatusVisible(int s)
{
    // The oval and the signal code share one flag; the connect text and the name share the tile
    // flag.
    m_shutterCheck[s]->setVisible(m_state.statusVisible(s));
    m_signalCheck[s]->setVisible(m_state.statusVisible(s));
}

void ControlWindow::renderTileVisible(int s)
{
    m_connectText[s]->setVisible(m_state.tileVisible(s));
    m_pjName[s]->setVisible(m_state.tileVisible(s));
}

void ControlWindow::renderButton(int b)
{
    // The checked look of the button only mirrors the state's pressed flag.
    m_buttons[b]->setChecked(m_state.buttonPressed(b));
}

void ControlWindow::renderSendingOval()
{
    m_sendingOval->setFillColor(ovalQColor(m_state.sendingOval()));
}

// The power check marks show only what the program last set.
void ControlWindow::renderPowerMarks()
{
    ControlMenu *menu = ControlMenu::instance();
    // Both names are check-marked actions of the shared menu, so the lookups find them; a mark
    // other than On or Off clears both.
    menu->action(QStringLiteral("poweroff"))->setChecked(m_state.powerMark() == PowerMark::Off);
    menu->action(QStringLiteral("poweron"))->setChecked(m_state.powerMark() == PowerMark::On);
}

void ControlWindow::renderCountdown()
{
    m_countdown->setText(m_state.countdown());
    // The text is set even while hidden, so it is current when shown.
    m_countdown->setVisible(m_state.countdownVisible());
}

void ControlWindow::addMenuHandlers()
{
    ControlMenu *menu = ControlMenu::instance();
    // Every row becomes a binding tied to this window and lapses when the window is gone. Since
    // dispatch takes the latest live binding for a name, a panel built later would take these
    // items over. The table's "Preferences" row has no entry in the menu tree; bindHandler takes
    // any name.
    for (const MenuBinding &row : menuBindings()) {
        // The member-function pointer is copied out of the table row so the lambda holds it by
        // value.
        const auto handler = row.handler;
        menu->bindHandler(QString::fromUtf8(row.itemName), this,
                          [this, handler] { return (this->*handler)(); });
    }
}

void ControlWindow::registerShutdownSteps()
{
    Shutdown::addStep(Shutdown::Stage::StopPolling, this, [this] {
        // Stopping the poll first means no new poll starts while the connections are being closed.
        m_connectTimer->stop();
        return true;
    });
    Shutdown::addStep(Shutdown::Stage::CloseConnections, this, [this] {
        PortClose();
        return true;
    });
    // A failed save returns false, which makes a run started with status 0 end with status 1.
    Shutdown::addStep(Shutdown::Stage::SavePresets, this, [this] { return savePresets(); });
}

QString ControlWindow::pjNameText(int slot) const
{
    return m_pjName[slot]->text();
}

// ---- Opening ----

void ControlWindow::Event_Open()
{
    // The preset file: created when missing; when it still cannot be read the panel
    // opens with the default masks rather than half way.
    if (!PresetFile::exists())
        PresetFile::createDefault();
    // load gives nothing only when the file cannot be opened; a file that opens but holds fewer
    // records is filled out with defaults by decode.
    const PresetFile::Masks masks = PresetFile::load().value_or(PresetFile::defaultMasks());
    // Presets are numbered from 1; mask n-1 holds preset n.
    for (int n = 1; n <= Slots::PresetCount; ++n)
        m_state.setCustumText(n, masks[n - 1]);

    OpenVisible();
    // Without a settings store every name is left empty.
    for (int s = 0; s < Slots::Count; ++s)
        m_pjName[s]->setText(store() ? store()->name(s) : QString());
    m_canvas->setGeometry(0, 0, PanelLayout::Width, PanelLayout::Height);
    // OpenSetting runs after OpenVisible, so only the tiles of enabled slots are shown again;
    // every status stays hidden.
    OpenSetting();

    // The panel opens with neither the countdown nor the key timer ticking.
    m_countdownTimer->stop();
    m_keydownTimer->stop();
}

void ControlWindow::OpenVisible()
{
    for (int s = 0; s < Slots::Count; ++s)
        m_state.setStatusVisible(s, false);
    for (int s = 0; s < Slots::Count; ++s)
        m_state.setTileVisible(s, false);
}

void ControlWindow::OpenSetting()
{
    // Projectors are never listened for: the panel is only ever the client.
    QPixmap board(PanelLayout::Width, PanelLayout::Height);
    // The board is black first, then the background image is drawn from the top-left corner and
    // one tile over it at each enabled slot's place.
    board.fill(Qt::black);
    {
        const QPixmap tile(QStringLiteral(":/PJ.png"));
        QPainter p(&board);
        p.drawPixmap(0, 0, QPixmap(QStringLiteral(":/haikei.bmp")));
        for (int s = 0; s < Slots::Count; ++s) {
            if (!store() || !store()->enabled(s))
                continue;
            p.drawPixmap(PanelLayout::tileX(s), PanelLayout::tileY(s), tile);
        }
    }
    m_canvas->setBackdrop(board);

    for (int s = 0; s < Slots::Count; ++s) {
        // A disabled slot, or every slot when there is no store, gets no tile and no connect text
        // and stays hidden.
        if (!store() || !store()->enabled(s))
            continue;
        m_state.setConnectText(s, QStringLiteral("UNConnect : ") + store()->address(s));
        m_state.setTileVisible(s, true);
    }
    if (store()) {
        // Preset n's caption is caption n-1 of the store; without a store the buttons keep their
        // design captions.
        for (int n = 1; n <= Slots::PresetCount; ++n)
            m_buttons[PanelButtons::preset(n)]->setCaption(store()->caption(n - 1));
    }
}

// ---- Closing ----

bool ControlWindow::savePresets() const
{
    // Collected from the state, which holds the masks set at opening and any changes since.
    PresetFile::Masks masks;
    for (int n = 1; n <= Slots::PresetCount; ++n)
        masks[n - 1] = m_state.custumText(n);
    // A failed save must not stop the quit, but is said and fails the exit status.
    QString error;
    if (PresetFile::save(masks, &error))
        return true;
    // The failure is reported with the file's path before false goes back to the shutdown.
    Documents::reportNotSaved(PresetFile::path(), error);
    return false;
}

void ControlWindow::quitFromPanel()
{
    Shutdown::run(0); // closes the connections, then saves both files
}

void ControlWindow::closeEvent(QCloseEvent *event)
{
    // Closing the panel is a quit: the shutdown runs its steps, at most once per run, before the
    // close is accepted.
    Shutdown::run(0);
    event->accept();
}

// ---- Keys ----

void ControlWindow::keyPressEvent(QKeyEvent *event)
{
    event->ignore(); // no key is consumed
    // Auto-repeats run the chain like any press: a held key goes on sending at the
    // keyboard's repeat rate.
    if (KeyChain::isModifierKey(event->key()))
        return;
    // Keys KeyChain does not know are not recorded, yet the chain still runs against the keys
    // already held.
    if (const auto key = KeyChain::keyOf(event->nativeScanCode(), event->key(), event->modifiers()))
        m_keySource->pressed(*key);
    Event_KeyDown();
}

void ControlWindow::keyReleaseEvent(QKeyEvent *event)
{
    event->ignore();
    if (event->isAutoRepeat()) // the key is still down
        return;
    // A release is recorded only for a key that keyOf recognises, as with the press.
    if (const auto key = KeyChain::keyOf(event->nativeScanCode(), event->key(), event->modifiers()))
        m_keySource->released(*key);
}

void ControlWindow::changeEvent(QEvent *event)
{
    // Releases are not seen while another window has the keyboard.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        m_keySource->keyboardLost();
    // The base handler still runs for every change.
    QMainWindow::changeEvent(event);
}

bool ControlWindow::Event_KeyDown()
{
    // The command is worked out from the whole set of held keys, not from the key just pressed.
    runKeyCommand(KeyChain::command(m_keySource->heldKeys()));
    return false;
}

void ControlWindow::KeydownTimer_Action()
{
    // The same lookup as a key press, so a held combination sends again at each tick while the
    // timer runs.
    runKeyCommand(KeyChain::command(m_keySource->heldKeys()));
}

void ControlWindow::setKeyStateSource(std::unique_ptr<KeyStateSource> source)
{
    // The window owns the source; every key, menu and focus-loss path consults it.
    m_keySource = std::move(source);
}

void ControlWindow::runKeyCommand(KeyChain::Command command)
{
    switch (command.action) {
    case KeyChain::Action::None: break;
    // A Quit command goes the same way as the close box.
    case KeyChain::Action::Quit: quitFromPanel(); break;
    case KeyChain::Action::AllClose: ALLshutterCLOSE(); break;
    case KeyChain::Action::AllOpen: ALLshutterOPEN(); break;
    // The preset number comes from the command as KeyChain produced it.
    case KeyChain::Action::Preset: Custum(command.preset); break;
    }
}

// ---- Controls ----

void ControlWindow::buttonClicked(int button)
{
    // Any button other than the two shutter buttons is a preset button: place FirstPreset is
    // preset 1, FirstPreset + 2 is preset 3.
    if (button == PanelButtons::AllOpen)
        ALLshutterOPEN();
    else if (button == PanelButtons::AllClose)
        ALLshutterCLOSE();
    else
        Custum(button - PanelButtons::FirstPreset + 1);
    // The click pressed the button; what counts is what the routine left in the state.
    renderButton(button);
}

void ControlWindow::showNameMenu(int slot, const QPoint &globalPos)
{
    // A guarded pointer, since the window can be destroyed while the menu's own event loop runs.
    QPointer<ControlWindow> self(this);
    QMenu menu; // not owned by the window: it may go away while the menu is open
    // Opening the menu takes the keyboard, so held keys are forgotten as with the bar's menus.
    connect(&menu, &QMenu::aboutToShow, this, [this] { m_keySource->keyboardLost(); });
    PJName_ConstructContextualMenu(slot, &menu);
    // When the construction adds no item, no menu is shown and nothing else happens.
    if (menu.isEmpty())
        return;
    QAction *chosen = menu.exec(globalPos);
    // The action runs only when an item was chosen and the window still exists.
    if (chosen && self)
        PJName_ContextualMenuAction(slot, chosen);
}
