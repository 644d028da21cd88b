#pragma once

#include "common/SettingsStore.h"
#include "files/SettingsData.h"

#include <QMainWindow>
#include <array>
#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

// The settings window. It opens first, edits the 24 slots and ten preset captions, and after
// "設定完了" stays alive, hidden, as the live settings store the control panel reads.
class OpenWindow : public QMainWindow, public SettingsStore
{
    Q_OBJECT

public:
    enum class OpenResult { Ready, NoNetwork };

    // Start-up: builds the one settings window and loads the settings file into it.
    // With NoNetwork the caller shows nothing more and ends the program.
    static OpenWindow *create(OpenResult *result = nullptr);
    // The one settings window, shown or hidden; never creates one.
    static OpenWindow *instance();

    // What "設定完了" does after hiding the window: make the control panel.
    static void setHandOver(std::function<void()> handOver);

    ~OpenWindow() override;

    // SettingsStore
    QString address(int slot) const override;
    QString password(int slot) const override;
    QString name(int slot) const override;
    bool enabled(int slot) const override;
    QString caption(int preset) const override;

    SettingsData values() const;
    void setValues(const SettingsData &data);

    static QString GetPrefFile();

    // "設定完了": hide, then hand over.
    void PushButton1_Action();
    // "終　了": quit (the shutdown routine saves).
    void BevelButton2_Action();
    // "設定の初期化": every field back to the factory defaults; nothing is written.
    void BevelButton1_Action();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    OpenWindow();
    void CreateControls();
    OpenResult Event_Open();
    // Saves the settings file; false (said on standard error) when it could not.
    bool Event_Close();

    std::array<QLineEdit *, Slots::Count> m_address{};
    std::array<QLineEdit *, Slots::Count> m_password{};
    std::array<QLineEdit *, Slots::Count> m_name{};
    std::array<QCheckBox *, Slots::Count> m_enabled{};
    std::array<QLineEdit *, Slots::PresetCount> m_caption{};
    QPushButton *m_handOverButton = nullptr;
};
