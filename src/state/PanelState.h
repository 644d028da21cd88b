#pragma once

#include "common/Slots.h"
#include "state/LampColor.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <array>

// Which of the two power menu items shows a check mark.
enum class PowerMark { None, On, Off };

// The poll dot: which query the next tick sends.
enum class OvalColor { Green, Yellow };

// The twelve sticky buttons, in the group's order.
namespace PanelButtons {
inline constexpr int AllOpen = 0;
inline constexpr int AllClose = 1;
inline constexpr int FirstPreset = 2; // Custum1Btn .. Custum10Btn = 2 .. 11
inline constexpr int Count = 12;
inline constexpr int preset(int n) { return FirstPreset + n - 1; } // n = 1..10
} // namespace PanelButtons

// Everything the control panel remembers, apart from its sockets. The window only shows it.
// Every setter that changes a value emits its change signal at once (nested, before the setter
// returns), so handlers chained to a change run within the assignment.
class PanelState : public QObject
{
    Q_OBJECT

public:
    static inline const QString ClosedMask = QString(Slots::Count, u'0');

    explicit PanelState(QObject *parent = nullptr);

    // ListenField<slot>: the receive buffer, bytes as received.
    QByteArray listenField(int slot) const { return m_listen[slot]; }
    void setListenField(int slot, const QByteArray &bytes);
    void appendListenField(int slot, const QByteArray &bytes);
    void clearListenField(int slot) { setListenField(slot, {}); }

    // Now<slot>: "1" open, "0" closed or unknown. Every change rebuilds NowAll.
    QString now(int slot) const { return m_now[slot]; }
    void setNow(int slot, const QString &text);

    // NowAll: the 24 Now<slot> texts joined in slot order.
    QString nowAll() const { return m_nowAll; }

    // Custum<n>text, n = 1..10.
    QString custumText(int n) const { return m_custum[n - 1]; }
    void setCustumText(int n, const QString &mask);

    LampColor lamp(int slot) const { return m_lamp[slot]; }
    void setLamp(int slot, LampColor color);

    // SignalCheck<slot>: the input code shown.
    QString signalCode(int slot) const { return m_signal[slot]; }
    void setSignalCode(int slot, const QString &code);

    // ConnectText<slot>: "UNConnect : " or "Connected : " and the address.
    QString connectText(int slot) const { return m_connectText[slot]; }
    void setConnectText(int slot, const QString &text);

    // Whether the lamp and the input label of the slot are shown.
    bool statusVisible(int slot) const { return m_statusVisible[slot]; }
    void setStatusVisible(int slot, bool visible);

    // Whether the tile (status text and name label) of the slot is shown.
    bool tileVisible(int slot) const { return m_tileVisible[slot]; }
    void setTileVisible(int slot, bool visible);

    bool buttonPressed(int button) const { return m_pressed[button]; }
    void setButtonPressed(int button, bool pressed);
    // Leaves only `button` pressed, setting the twelve in the group's order.
    void pressOnly(int button);

    OvalColor sendingOval() const { return m_oval; }
    void setSendingOval(OvalColor color);

    QString countdown() const { return m_countdown; }
    void setCountdown(const QString &text);
    bool countdownVisible() const { return m_countdownVisible; }
    void setCountdownVisible(bool visible);

    // The check marks of the items poweron and poweroff; the window mirrors them.
    PowerMark powerMark() const { return m_powerMark; }
    void setPowerMark(PowerMark mark);

signals:
    void listenFieldChanged(int slot);
    void nowChanged(int slot);
    void nowAllChanged();
    void custumTextChanged(int n);
    void lampChanged(int slot);
    void signalCodeChanged(int slot);
    void connectTextChanged(int slot);
    void statusVisibleChanged(int slot);
    void tileVisibleChanged(int slot);
    void buttonPressedChanged(int button);
    void sendingOvalChanged();
    void countdownChanged();
    void powerMarkChanged();

private:
    void rebuildNowAll();

    std::array<QByteArray, Slots::Count> m_listen;
    std::array<QString, Slots::Count> m_now;
    QString m_nowAll = ClosedMask;
    std::array<QString, Slots::PresetCount> m_custum;
    std::array<LampColor, Slots::Count> m_lamp;
    std::array<QString, Slots::Count> m_signal;
    std::array<QString, Slots::Count> m_connectText;
    std::array<bool, Slots::Count> m_statusVisible{};
    std::array<bool, Slots::Count> m_tileVisible{};
    std::array<bool, PanelButtons::Count> m_pressed{};
    OvalColor m_oval = OvalColor::Green;
    QString m_countdown = QStringLiteral("183");
    bool m_countdownVisible = false;
    PowerMark m_powerMark = PowerMark::None;
};
