/*
 * Runs a real ControlWindow against TestProjector servers taken from a test's loopback address
 * range. For the rig's life it replaces the settings, the Documents folder, the dialogs, the shift
 * key and the shutdown state, and the destructor restores them. A test adds projectors per slot,
 * then calls openPanel and connectAll, then calls tick for each poll. tick knows the panel has
 * read a reply by combining two things: the projector's commandAnswered signal for the awaited
 * query, and a readyRead counter attached after the panel's own handler.
 */
#include "PanelRig.h"

#include "PjlinkRig.h"
#include "TestProjector.h"
#include "common/Documents.h"
#include "common/Keyboard.h"
#include "common/Shutdown.h"
#include "panel/ControlWindow.h"
#include "panel/PanelWidgets.h"
#include "pjlink/ProjectorConnections.h"

#include <QTcpSocket>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHash>
#include <QHostAddress>
#include <QTimer>

#include <algorithm>

namespace {

const QByteArray InputQuery = "%1INPT ?";
const QByteArray ShutterQuery = "%1AVMT ?";

QString signalCodeOf(const QByteArray &input)
{
    // Turns a projector's input value into the code the panel shows; an unknown value gives an
    // empty string.
    static const QHash<QByteArray, QString> codes{
        {"11", "A1"}, {"12", "A2"}, {"21", "V1"}, {"31", "D1"}, {"32", "D2"}, {"33", "D3"}, {"34", "D4"}};
    return codes.value(input);
}

} // namespace

bool PanelRig::waitFor(const std::function<bool()> &done, int timeoutMs)
{
    QElapsedTimer clock;
    clock.start();
    QTimer wake; // so that the wait for more events always ends
    wake.start(20);
    while (!done()) {
        // On timeout done() is checked one last time, so a condition met during the final wait
        // still passes.
        if (clock.hasExpired(timeoutMs))
            return done();
        // Blocks until an event arrives; the 20 ms timer makes sure one always does, so the
        // timeout is checked at least that often.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Carries out pending deleteLater deletions, which processEvents called from here may
        // leave queued, so a panel destroyed inside a handler is really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

PanelRig::PanelRig(HostRange hosts)
    : m_hosts(hosts)
    , m_nextHost(hosts.first)
{
    if (!m_documents.isValid())
        qFatal("no temporary folder for the Documents folder");
    Documents::setFolderOverride(m_documents.path());
    for (int s = 0; s < Slots::Count; ++s)
        store.names[s] = QStringLiteral("PJ-%1").arg(s + 1, 2, 10, QLatin1Char('0'));
    for (int n = 0; n < Slots::PresetCount; ++n)
        store.captions[n] = QStringLiteral("Custum %1").arg(n + 1);
    SettingsStore::install(&store);
    Shutdown::resetForTests();
    Keyboard::setShiftOverride(Keyboard::ShiftOverride::None);
    // Each dialog is recorded and then answered. confirm is read when the dialog comes, so a test
    // may change it between steps.
    Dialogs::setHandler([this](const Dialogs::Request &request) {
        requests << request;
        return onDialog ? onDialog(request) : confirm;
    });
}

PanelRig::~PanelRig()
{
    // The panel goes first, while the projectors and fakes it may use while closing still exist.
    m_window.reset();
    for (auto &projector : m_projectors)
        projector.reset();
    Dialogs::setHandler({});
    Keyboard::setShiftOverride(Keyboard::ShiftOverride::None);
    Shutdown::resetForTests();
    SettingsStore::install(nullptr);
    Documents::setFolderOverride({});
}

TestProjector &PanelRig::addProjector(int slot)
{
    auto projector = std::make_unique<TestProjector>();
    const QString address = PjlinkRig::startOnLoopback(*projector, m_nextHost, m_hosts.last, m_hosts.subnet);
    if (address.isEmpty())
        qFatal("no free loopback address for a test projector");
    // The next search starts just past the address taken: a last octet of 61 gives 62.
    m_nextHost = QHostAddress(address).toIPv4Address() % 256 + 1;
    // Each slot gets its own password, one that is not plain ASCII.
    const QString password = QStringLiteral("pw-") + Slots::code(slot) + QStringLiteral("-灯");
    projector->setPassword(password);
    store.addresses[slot] = address;
    store.passwords[slot] = password;
    store.enabledFlags[slot] = true;
    // Notes how many reads the panel had done when the projector answered the awaited query. Only
    // the first answer counts, because readsWhenAnswered is set only while it is still -1.
    connect(projector.get(), &TestProjector::commandAnswered, this, [this, slot](const QByteArray &command) {
        Track &t = m_track[slot];
        if (command == t.awaiting && t.readsWhenAnswered < 0)
            t.readsWhenAnswered = t.reads;
    });
    m_projectors[slot] = std::move(projector);
    return *m_projectors[slot];
}

void PanelRig::addProjectors(const QList<int> &which)
{
    for (int slot : which)
        addProjector(slot);
}

void PanelRig::addProjectorsForAllSlots()
{
    for (int slot = 0; slot < Slots::Count; ++slot)
        addProjector(slot);
}

ControlWindow &PanelRig::openPanel()
{
    // The old panel is destroyed before the shutdown state is reset and the new panel is built.
    m_window.reset();
    Shutdown::resetForTests();
    m_window = std::make_unique<ControlWindow>();
    // The poll runs only when the test ticks it.
    m_window->connectTimer()->stop();
    for (int slot = 0; slot < Slots::Count; ++slot) {
        // Counts start again with each panel, since the sockets being watched belong to the new
        // panel.
        m_track[slot] = Track();
        // Connected after the panel's own handler, so the count goes up once the panel has read.
        connect(m_window->connections().socket(slot), &QTcpSocket::readyRead, this,
                [this, slot] { ++m_track[slot].reads; });
    }
    return *m_window;
}

void PanelRig::destroyPanel()
{
    m_window.reset();
}

bool PanelRig::connectAll()
{
    ControlWindow &w = window();
    QList<int> pending;
    // A slot is waited for only if it has a listening projector, is enabled and is not yet
    // connected; any other slot could never satisfy the wait.
    for (int slot = 0; slot < Slots::Count; ++slot) {
        if (m_projectors[slot] && m_projectors[slot]->isListening() && store.enabledFlags[slot]
            && !w.connections().isConnected(slot))
            pending << slot;
    }
    if (pending.isEmpty())
        return true;
    // A single tick starts the connects; the wait then runs the event loop until they complete.
    w.ConectedTimer();
    // The answer to the greeting carries "%1ERST ?"; its reply is left in the receive buffer
    // until the next tick empties it.
    const bool ok = waitFor([&] {
        for (int slot : pending)
            if (!w.connections().isConnected(slot) || !w.state().listenField(slot).contains("%1ERST="))
                return false;
        return true;
    }, Timeout);
    if (!ok)
        qWarning("PanelRig: not every projector got connected and answered");
    return ok;
}

bool PanelRig::showsProjector(int slot, bool inputQuery) const
{
    // Compares the panel's tile with the projector's state for the query just asked. For the input
    // query it expects the input's code, or XX when the power is not "1". For the shutter query it
    // expects yellow for 30 and black for 31.
    const TestProjector &p = *m_projectors[slot];
    const PanelState &st = window().state();
    if (inputQuery)
        return st.signalCode(slot) == (p.power() == "1" ? signalCodeOf(p.input()) : QStringLiteral("XX"));
    if (p.power() != "1")
        return true; // refused: the lamp stays as it was
    if (p.shutter() == "30")
        return st.lamp(slot) == LampColor::Yellow;
    if (p.shutter() == "31")
        return st.lamp(slot) == LampColor::Black;
    // Shutter values other than 30 and 31 are not checked.
    return true;
}

bool PanelRig::tick()
{
    ControlWindow &w = window();
    // Read before the tick, because the oval can change during it. Green means this tick asks for
    // the input; any other colour means it asks for the shutter.
    const bool inputQuery = w.state().sendingOval() == OvalColor::Green;
    QList<int> asked;
    for (int slot = 0; slot < Slots::Count; ++slot) {
        if (!m_projectors[slot] || !w.connections().isConnected(slot))
            continue;
        asked << slot;
        m_track[slot].awaiting = inputQuery ? InputQuery : ShutterQuery;
        // Set to -1 so that the commandAnswered handler takes the first answer to this tick's
        // query.
        m_track[slot].readsWhenAnswered = -1;
    }
    w.ConectedTimer();
    // Answered, read after the answer, and showing it: a reply to an earlier command read on
    // its own does not count.
    const auto done = [&](int slot) {
        const Track &t = m_track[slot];
        // Example: if the answer came at 3 reads, the slot is done from 4 reads on, as long as the
        // tile matches.
        return t.readsWhenAnswered >= 0 && t.reads > t.readsWhenAnswered && showsProjector(slot, inputQuery);
    };
    const bool ok = waitFor([&] {
        return std::all_of(asked.begin(), asked.end(), done);
    }, Timeout);
    // Cleared so that a later answer of the same text outside a tick is not counted.
    for (int slot : asked)
        m_track[slot].awaiting.clear();
    if (!ok) {
        for (int slot : asked)
            if (!done(slot))
                qWarning("PanelRig: %s did not show its projector's reply to %s", qPrintable(Slots::code(slot)),
                         inputQuery ? "%1INPT ?" : "%1AVMT ?");
    }
    return ok;
}

bool PanelRig::ticks(int count)
{
    // Stops at the first tick that fails; that tick has already warned which slots lagged.
    for (int i = 0; i < count; ++i)
        if (!tick())
            return false;
    return true;
}

bool PanelRig::dropConnection(int slot)
{
    m_projectors[slot]->dropConnections();
    // The wait also ends if the panel is destroyed meanwhile, so a test that closes it does not
    // sit out the timeout.
    return waitFor([&] { return !hasPanel() || !window().connections().isConnected(slot); }, Timeout);
}

bool PanelRig::takeOffline(int slot)
{
    m_projectors[slot]->stop();
    return waitFor([&] { return !hasPanel() || !window().connections().isConnected(slot); }, Timeout);
}

bool PanelRig::bringOnline(int slot)
{
    // Starts again on the address already in the settings, so the panel reconnects to the same
    // place. Returns whether the projector is listening.
    return m_projectors[slot]->start(QHostAddress(store.addresses[slot]));
}

QByteArray PanelRig::commands(int slot) const
{
    const TestProjector *p = m_projectors[slot].get();
    if (!p)
        return {};
    const QByteArray received = p->received();
    QByteArray out;
    qsizetype from = 0;
    for (;;) {
        // Walks the bytes CR by CR and keeps each whole line, with its CR, unless it is a poll
        // query or a password answer.
        const qsizetype cr = received.indexOf('\r', from);
        if (cr < 0)
            break;
        const QByteArray line = received.mid(from, cr - from);
        from = cr + 1;
        const bool poll = line == InputQuery || line == ShutterQuery;
        // A password answer is 40 bytes: 32 characters of digest followed by the 8 bytes of
        // "%1ERST ?".
        const bool password = line.size() == 32 + 8 && line.endsWith("%1ERST ?");
        if (!poll && !password)
            out += line + '\r';
    }
    // Bytes after the last CR are kept as they are, so a partial command still shows.
    return out + received.mid(from);
}

void PanelRig::clearReceived()
{
    for (auto &p : m_projectors)
        if (p)
            p->clearReceived();
}

QString pressedButtons(const ControlWindow &w)
{
    QStringList names;
    for (int b = 0; b < PanelButtons::Count; ++b) {
        // A button whose widget and state disagree gets an entry of its own, placed before its
        // name when it is checked.
        if (w.shutterButton(b)->isChecked() != w.state().buttonPressed(b))
            names << QStringLiteral("(widget and state differ: %1)").arg(w.shutterButton(b)->objectName());
        if (w.shutterButton(b)->isChecked())
            names << w.shutterButton(b)->objectName();
    }
    // Names are separated by spaces; the result is empty when no button is pressed and all agree.
    return names.join(u' ');
}
