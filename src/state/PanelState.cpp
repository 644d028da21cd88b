/*
 * Holds the control panel's remembered values. Each setter compares with the stored value and
 * returns at once when it is equal; otherwise it stores the value and emits the change signal.
 * setNow also rebuilds the joined NowAll text, which has a signal of its own.
 */
#include "state/PanelState.h"

PanelState::PanelState(QObject *parent)
    : QObject(parent)
{
    // Start state: every slot "0", every preset the all-closed mask, grey lamps, input code "X1".
    // Twenty-four "0"s join to ClosedMask, which is m_nowAll's default, so the two agree without a
    // signal.
    m_now.fill(QStringLiteral("0"));
    m_custum.fill(ClosedMask);
    m_lamp.fill(LampColor::Grey);
    m_signal.fill(QStringLiteral("X1"));
}

void PanelState::setListenField(int slot, const QByteArray &bytes)
{
    // Storing the same bytes again emits nothing, so a handler that writes back what it read ends
    // the chain.
    if (m_listen[slot] == bytes)
        return;
    m_listen[slot] = bytes;
    emit listenFieldChanged(slot);
}

void PanelState::appendListenField(int slot, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return;
    setListenField(slot, m_listen[slot] + bytes);
}

void PanelState::setNow(int slot, const QString &text)
{
    if (m_now[slot] == text)
        return;
    m_now[slot] = text;
    emit nowChanged(slot);
    // Runs after nowChanged, so handlers of nowChanged still read the old nowAll.
    rebuildNowAll();
}

void PanelState::rebuildNowAll()
{
    QString all;
    for (const QString &s : m_now)
        all += s;
    if (all == m_nowAll)
        return;
    m_nowAll = all;
    emit nowAllChanged();
}

void PanelState::setCustumText(int n, const QString &mask)
{
    // n is 1-based: n = 1 uses index 0, so n must be 1..10.
    if (m_custum[n - 1] == mask)
        return;
    m_custum[n - 1] = mask;
    emit custumTextChanged(n);
}

void PanelState::setLamp(int slot, LampColor color)
{
    if (m_lamp[slot] == color)
        return;
    m_lamp[slot] = color;
    emit lampChanged(slot);
}

void PanelState::setSignalCode(int slot, const QString &code)
{
    if (m_signal[slot] == code)
        return;
    m_signal[slot] = code;
    emit signalCodeChanged(slot);
}

void PanelState::setConnectText(int slot, const QString &text)
{
    if (m_connectText[slot] == text)
        return;
    m_connectText[slot] = text;
    emit connectTextChanged(slot);
}

void PanelState::setStatusVisible(int slot, bool visible)
{
    if (m_statusVisible[slot] == visible)
        return;
    m_statusVisible[slot] = visible;
    emit statusVisibleChanged(slot);
}

void PanelState::setTileVisible(int slot, bool visible)
{
    if (m_tileVisible[slot] == visible)
        return;
    m_tileVisible[slot] = visible;
    emit tileVisibleChanged(slot);
}

void PanelState::setButtonPressed(int button, bool pressed)
{
    if (m_pressed[button] == pressed)
        return;
    m_pressed[button] = pressed;
    emit buttonPressedChanged(button);
}

void PanelState::pressOnly(int button)
{
    // Goes through the setter for buttons 0..11 in turn. pressOnly(PanelButtons::preset(3))
    // presses button 4, releases the other eleven, and emits only for buttons whose state changes.
    for (int b = 0; b < PanelButtons::Count; ++b)
        setButtonPressed(b, b == button);
}

void PanelState::setSendingOval(OvalColor color)
{
    if (m_oval == color)
        return;
    m_oval = color;
    emit sendingOvalChanged();
}

void PanelState::setCountdown(const QString &text)
{
    if (m_countdown == text)
        return;
    m_countdown = text;
    emit countdownChanged();
}

void PanelState::setCountdownVisible(bool visible)
{
    if (m_countdownVisible == visible)
        return;
    m_countdownVisible = visible;
    // Visibility shares countdownChanged with the text.
    emit countdownChanged();
}

void PanelState::setPowerMark(PowerMark mark)
{
    if (m_powerMark == mark)
        return;
    m_powerMark = mark;
    emit powerMarkChanged();
}
