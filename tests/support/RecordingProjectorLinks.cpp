/*
 * Test double for ProjectorLinks. flush and write add to per-slot counters and lists and to one
 * ordered log. watch adds a "clear" entry whenever a PanelState buffer empties. reset empties all
 * records but keeps the connection flags.
 */
#include "RecordingProjectorLinks.h"

#include "state/PanelState.h"

RecordingProjectorLinks::RecordingProjectorLinks() = default;

void RecordingProjectorLinks::flush(int slot)
{
    ++m_flushes[slot];
    m_log << QStringLiteral("flush ") + Slots::code(slot);
}

void RecordingProjectorLinks::write(int slot, const QByteArray &bytes)
{
    // Runs before the write is recorded, so any connection change the hook makes has already
    // happened; the write is recorded either way.
    if (beforeWrite)
        beforeWrite(slot);
    m_writes[slot] << bytes;
    // The bytes are logged as Latin-1, CR included.
    m_log << QStringLiteral("write ") + Slots::code(slot) + u' ' + QString::fromLatin1(bytes);
}

void RecordingProjectorLinks::watch(PanelState &state)
{
    connect(&state, &PanelState::listenFieldChanged, this, [this, &state](int slot) {
        if (state.listenField(slot).isEmpty())
            m_log << QStringLiteral("clear ") + Slots::code(slot);
    });
}

int RecordingProjectorLinks::totalWrites() const
{
    int total = 0;
    for (const auto &w : m_writes)
        total += int(w.size());
    return total;
}

QStringList RecordingProjectorLinks::log(const QString &prefix) const
{
    QStringList out;
    for (const QString &entry : m_log)
        if (entry.startsWith(prefix))
            out << entry;
    return out;
}

void RecordingProjectorLinks::reset()
{
    for (auto &w : m_writes)
        w.clear();
    // Connection flags are left as they are; only the records are cleared.
    m_flushes.fill(0);
    m_log.clear();
}

LampColor lampInTurn(int slot)
{
    constexpr LampColor colours[] = {LampColor::Grey, LampColor::Yellow, LampColor::Black, LampColor::Red};
    // Cycles every four slots: slot 5 gives Yellow and slot 7 gives Red.
    return colours[slot % 4];
}

void paintLampsInTurn(PanelState &state)
{
    for (int slot = 0; slot < Slots::Count; ++slot)
        state.setLamp(slot, lampInTurn(slot));
}

void fillReceiveBuffers(PanelState &state, const QByteArray &text)
{
    for (int slot = 0; slot < Slots::Count; ++slot)
        state.setListenField(slot, text);
}
