#pragma once

#include "FakeSettingsStore.h"
#include "common/Dialogs.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QTemporaryDir>
#include <array>
#include <functional>
#include <memory>

class ControlWindow;
class TestProjector;

// The loopback addresses 127.0.<subnet>.first .. last a test program takes its projectors from.
// Test programs run in parallel, so no two share addresses:
//   tst_connections 127.0.0.20-149, tst_testprojector 127.0.0.150-199,
//   tst_e2e_commands 127.0.0.200-254, tst_e2e_slotmenu 127.0.1.1-60, tst_e2e_presets 127.0.1.61-120,
//   tst_e2e_dialogs 127.0.4.1-60.
struct HostRange
{
    int subnet;
    int first;
    int last;
};

// A real control panel against test projectors on loopback, with everything around it faked:
// settings, Documents folder, dialogs, the shutdown routine, and the poll, which only ticks
// when the test says so.
class PanelRig : public QObject
{
public:
    static constexpr int Timeout = 10000;

    // Runs the event loop until done() holds, without the pauses of QTest::qWaitFor, which
    // would add up over the many round trips of a test.
    static bool waitFor(const std::function<bool()> &done, int timeoutMs = Timeout);

    explicit PanelRig(HostRange hosts);
    ~PanelRig() override;

    // Installed for the rig's life. Slots are named "PJ-01" .. "PJ-24"; a slot is enabled and
    // given an address and a password when a projector is added for it.
    FakeSettingsStore store;

    // Every dialog the panel asked, in order; a dialog is answered by onDialog when set,
    // otherwise with `confirm`.
    QList<Dialogs::Request> requests;
    std::function<bool(const Dialogs::Request &)> onDialog;
    bool confirm = true;

    QString documentsFolder() const { return m_documents.path(); }

    // A password-protected projector serving `slot`, which is enabled for it.
    TestProjector &addProjector(int slot);
    void addProjectors(const QList<int> &which);
    void addProjectorsForAllSlots();
    TestProjector *projector(int slot) const { return m_projectors[slot].get(); }

    // A new panel (the previous one is destroyed first), its poll timer stopped.
    ControlWindow &openPanel();
    ControlWindow &window() const { return *m_window; }
    bool hasPanel() const { return m_window != nullptr; }
    // Destroys the panel; safe from within its own handlers (the dialog of a command).
    void destroyPanel();

    // One poll tick that starts connecting; waits until every listening projector of an
    // enabled slot is connected and has answered the password, so the next tick polls all.
    bool connectAll();
    // One poll tick; waits until every slot that was connected has had its reply read and
    // shows what its projector holds.
    bool tick();
    bool ticks(int count);

    // Drops the projector's connection and waits until the panel sees it gone.
    bool dropConnection(int slot);
    // Takes the projector off the network and waits until the panel sees it gone; and back.
    bool takeOffline(int slot);
    bool bringOnline(int slot);

    // What the slot's projector received since clearReceived(), without the poll's queries
    // and the password answers: the commands, byte for byte.
    QByteArray commands(int slot) const;
    void clearReceived();

private:
    struct Track
    {
        QByteArray awaiting; // the query of the tick in progress
        int reads = 0;       // readyRead of the panel's socket, counted after the panel's own
        int readsWhenAnswered = -1;
    };

    bool showsProjector(int slot, bool inputQuery) const;

    QTemporaryDir m_documents;
    HostRange m_hosts;
    int m_nextHost;
    std::array<std::unique_ptr<TestProjector>, Slots::Count> m_projectors;
    std::array<Track, Slots::Count> m_track;
    std::unique_ptr<ControlWindow> m_window;
};

// The names of the sticky buttons shown pressed, in the group's order; a button whose widget
// and state disagree is named as such.
QString pressedButtons(const ControlWindow &w);
