// "設定完了": what the operator left in the settings window is what the control panel shows.

#include "common/Dialogs.h"
#include "common/Documents.h"
#include "common/Shutdown.h"
#include "panel/ControlWindow.h"
#include "panel/PanelWidgets.h"
#include "settings/NetworkCheck.h"
#include "settings/OpenWindow.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>

class TestHandOver : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Created by the hand-over callback rather than by the test, and held here so cleanup can
    // destroy it.
    std::unique_ptr<ControlWindow> m_panel;

private slots:
    void init()
    {
        // Documents go to the temporary folder, so the test reads and writes only there.
        Documents::setFolderOverride(m_dir.path());
        // The shutdown state is reset so each test starts as if no quit had happened.
        Shutdown::resetForTests();
        // The network check always counts one interface.
        NetworkCheck::setInterfaceCounter([] { return 1; });
        // Runs when the settings window hands over. It creates the panel the test inspects and
        // stops the panel's connect timer.
        OpenWindow::setHandOver([this] {
            m_panel = std::make_unique<ControlWindow>();
            m_panel->connectTimer()->stop(); // nothing here is to be connected
        });
    }

    void cleanup()
    {
        // Torn down in order: the panel first, then the settings window, then the folder override.
        m_panel.reset();
        delete OpenWindow::instance();
        Documents::setFolderOverride({});
    }

    void thePanelShowsWhatTheSettingsWindowHolds()
    {
        OpenWindow *settings = OpenWindow::create();
        auto field = [&](const char *name) { return settings->findChild<QLineEdit *>(name); };
        field("IPFieldF2")->setText(QStringLiteral("127.0.0.5"));
        field("PJNameF2")->setText(QStringLiteral("客席 & 中央"));
        settings->findChild<QCheckBox *>(QStringLiteral("CheckBoxF2"))->setChecked(true);
        field("Caption01")->setText(QStringLiteral("開演"));
        // Return in the caption field triggers the hand-over; the checks below show the panel
        // exists afterwards.
        QTest::keyClick(field("Caption01"), Qt::Key_Return);

        QVERIFY(m_panel);
        QVERIFY(!settings->isVisible());
        QVERIFY(m_panel->isVisible());
        QCOMPARE(m_panel->windowTitle(), QStringLiteral("Vantrell 5.0"));
        QCOMPARE(m_panel->centralWidget()->size(), QSize(1150, 588));

        const int f2 = Slots::indexOf(QStringLiteral("F2"));
        QCOMPARE(m_panel->nameLabel(f2)->text(), QStringLiteral("客席 & 中央"));
        // Plain text, so the '&' shows as typed instead of being read as markup.
        QCOMPARE(m_panel->nameLabel(f2)->textFormat(), Qt::PlainText);
        QVERIFY(m_panel->nameLabel(f2)->isVisible());
        // Until it connects, an enabled slot shows its address after the UNConnect prefix, while
        // its lamp and input label stay hidden.
        QCOMPARE(m_panel->connectTextLabel(f2)->text(), QStringLiteral("UNConnect : 127.0.0.5"));
        QVERIFY(m_panel->connectTextLabel(f2)->isVisible());
        QVERIFY(!m_panel->shutterLamp(f2)->isVisible());
        QVERIFY(!m_panel->signalLabel(f2)->isVisible());
        // Slots left disabled show nothing; every name label still holds its name.
        QVERIFY(!m_panel->nameLabel(0)->isVisible());
        QCOMPARE(m_panel->nameLabel(0)->text(), QStringLiteral("PJ-01"));
        QVERIFY(!m_panel->connectTextLabel(0)->isVisible());

        QCOMPARE(m_panel->shutterButton(PanelButtons::preset(1))->caption(), QStringLiteral("開演"));
        // No caption was typed for preset 10, so it keeps its default text.
        QCOMPARE(m_panel->shutterButton(PanelButtons::preset(10))->caption(), QStringLiteral("Custum 10"));
        QCOMPARE(m_panel->shutterButton(PanelButtons::AllOpen)->caption(), QStringLiteral("ALL OPEN (↑)"));

        // The board: the tile picture at the enabled slot's origin only.
        const QImage board = m_panel->canvas()->backdrop().toImage();
        const QImage tile(QStringLiteral(":/PJ.png"));
        QVERIFY(!tile.isNull());
        const QImage bare(QStringLiteral(":/haikei.bmp"));
        // A tile's left edge is at x = 20 + 140 times its column, at y = 180. F2 uses column 1 (x
        // = 160) and F3 column 2 (x = 300).
        const QRect atF2(20 + 140 * 1, 180, tile.width(), tile.height());
        const QRect atF3(20 + 140 * 2, 180, tile.width(), tile.height());
        // Both images are converted to the board's format so the comparison is pixel for pixel.
        // The enabled F2 must differ from the bare background, and the disabled F3 must match it.
        QVERIFY(board.copy(atF2) != bare.convertToFormat(board.format()).copy(atF2));
        QCOMPARE(board.copy(atF3), bare.convertToFormat(board.format()).copy(atF3));

        // The settings window stays, hidden, as the store the panel reads.
        QCOMPARE(OpenWindow::instance(), settings);
        QCOMPARE(SettingsStore::current(), settings);
    }

    void theSettingsWindowAsDesigned()
    {
        OpenWindow *settings = OpenWindow::create();
        QCOMPARE(settings->findChild<QPushButton *>(QStringLiteral("PushButton1"))->text(),
                 QStringLiteral("設定完了"));
        QCOMPARE(settings->findChild<QPushButton *>(QStringLiteral("BevelButton1"))->text(),
                 QStringLiteral("設定の初期化"));
        QCOMPARE(settings->findChild<QLineEdit *>(QStringLiteral("PJNameS1"))->font().pixelSize(), 12);
        // The window can be minimized and closed but not maximized.
        QVERIFY(!(settings->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(settings->windowFlags() & Qt::WindowMinimizeButtonHint);
        QVERIFY(settings->windowFlags() & Qt::WindowCloseButtonHint);
    }
};

QTEST_MAIN(TestHandOver)
#include "tst_handover.moc"
