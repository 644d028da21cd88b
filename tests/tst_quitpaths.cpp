// Every way out of the program saves both files with what they hold at that moment,
// each exactly once.

#include "StderrCapture.h"
#include "common/Dialogs.h"
#include "common/Documents.h"
#include "common/Shutdown.h"
#include "files/PresetFile.h"
#include "files/SettingsFile.h"
#include "menubar/ControlMenu.h"
#include "panel/ControlWindow.h"
#include "settings/NetworkCheck.h"
#include "settings/OpenWindow.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// Drives the settings window and the control panel through each quit path, then compares both
// files on disk with what encode gives for the expected values.
class TestQuitPaths : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Filled by the hand-over installed in init, so whether it is set shows whether the panel was
    // ever opened.
    std::unique_ptr<ControlWindow> m_panel;

    // A missing or unreadable file reads as an empty array.
    static QByteArray read(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private slots:
    // Each test gets a new temporary directory and a reset Shutdown, so it starts with neither
    // file and no earlier quit.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        Documents::setFolderOverride(m_dir->path());
        Shutdown::resetForTests();
        // Every dialog request gets false from this handler.
        Dialogs::setHandler([](const Dialogs::Request &) { return false; });
        // The network check sees one interface, whatever machine runs the tests.
        NetworkCheck::setInterfaceCounter([] { return 1; });
        // The hand-over creates the panel into m_panel, where the tests look for it.
        OpenWindow::setHandOver([this] { m_panel = std::make_unique<ControlWindow>(); });
    }

    void cleanup()
    {
        // The panel goes first, then the settings window left by create(); deleting a null
        // instance does nothing.
        m_panel.reset();
        delete OpenWindow::instance();
        Documents::setFolderOverride({});
    }

    void panelQuitPathsSaveBothFiles_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("close box") << "close";
        QTest::newRow("quit item") << "FileQuit";
        QTest::newRow("Escape") << "Escape";
    }

    void panelQuitPathsSaveBothFiles()
    {
        QFETCH(QString, path);
        OpenWindow *settings = OpenWindow::create();
        // The field with suffix 2 is stored as values.name[1], as the comparison below shows.
        settings->findChild<QLineEdit *>(QStringLiteral("PJNameS2"))->setText(QStringLiteral("下手"));
        settings->findChild<QPushButton *>(QStringLiteral("PushButton1"))->click();
        QVERIFY(m_panel);
        QVERIFY(!settings->isVisible());
        // The preset file exists from the opening but the settings file does not, so the settings
        // file compared below was written by the quit itself.
        QVERIFY(QFile::exists(PresetFile::path())); // made at opening
        QVERIFY(!QFile::exists(SettingsFile::path()));
        // The timer is stopped for the test; after the quit it must still be inactive.
        m_panel->connectTimer()->stop();

        const QString mask = QStringLiteral("101010101010101010101010");
        // Custom text 7 is preset mask 6, as expected[6] below shows.
        m_panel->state().setCustumText(7, mask);

        if (path == u"close")
            m_panel->close();
        else if (path == u"FileQuit")
            ControlMenu::instance()->action(path)->trigger();
        else
            QTest::keyClick(m_panel.get(), Qt::Key_Escape);
        QVERIFY(Shutdown::hasRun());
        QVERIFY(!m_panel->connectTimer()->isActive());

        PresetFile::Masks expected = PresetFile::defaultMasks();
        expected[6] = mask;
        QCOMPARE(read(PresetFile::path()), PresetFile::encode(expected));
        SettingsData values = SettingsData::factoryDefaults();
        values.name[1] = QStringLiteral("下手");
        QCOMPARE(read(SettingsFile::path()), SettingsFile::encode(values));

        // A second quit writes nothing more.
        QVERIFY(QFile::remove(PresetFile::path()));
        QVERIFY(QFile::remove(SettingsFile::path()));
        m_panel->close();
        ControlMenu::instance()->action(QStringLiteral("FileQuit"))->trigger();
        QVERIFY(!QFile::exists(PresetFile::path()));
        QVERIFY(!QFile::exists(SettingsFile::path()));
    }

    void quitBeforeTheHandOverSavesTheSettingsOnly_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("終　了") << "BevelButton2";
        QTest::newRow("close box") << "close";
        QTest::newRow("quit item") << "FileQuit";
    }

    // Quitting while the settings window is still up must write the settings with the edited
    // caption (Caption03 is caption[2]), open no panel and write no preset file.
    void quitBeforeTheHandOverSavesTheSettingsOnly()
    {
        QFETCH(QString, path);
        OpenWindow *settings = OpenWindow::create();
        settings->findChild<QLineEdit *>(QStringLiteral("Caption03"))->setText(QStringLiteral("暗転"));
        if (path == u"close")
            settings->close();
        else if (path == u"FileQuit")
            ControlMenu::instance()->action(path)->trigger();
        else
            settings->findChild<QPushButton *>(path)->click();
        QVERIFY(Shutdown::hasRun());
        QVERIFY(!m_panel);
        SettingsData values = SettingsData::factoryDefaults();
        values.caption[2] = QStringLiteral("暗転");
        QCOMPARE(read(SettingsFile::path()), SettingsFile::encode(values));
        QVERIFY(!QFile::exists(PresetFile::path()));
    }

    // A failed preset save must not stop the quit: shutdown still runs and the settings file is
    // written in full, 811 bytes.
    void aFailedSaveDoesNotStopTheQuit()
    {
        OpenWindow *settings = OpenWindow::create();
        settings->findChild<QPushButton *>(QStringLiteral("PushButton1"))->click();
        QVERIFY(m_panel);
        // A folder where the preset file should be: that save fails, the other still happens.
        QVERIFY(QFile::remove(PresetFile::path()));
        // A directory at the file's path makes that save fail.
        QVERIFY(QDir().mkdir(PresetFile::path()));
        m_panel->close();
        QVERIFY(Shutdown::hasRun());
        QCOMPARE(read(SettingsFile::path()).size(), 811);
    }

    // The noFolder row also sets both blocked flags, since neither file can be saved without the
    // folder; the last row checks that a clean quit reports nothing and exits with 0.
    void failedSavesAreSaidAndFailTheExit_data()
    {
        QTest::addColumn<bool>("presetsBlocked");
        QTest::addColumn<bool>("settingsBlocked");
        QTest::addColumn<bool>("noFolder");
        QTest::newRow("preset file") << true << false << false;
        QTest::newRow("settings file") << false << true << false;
        QTest::newRow("both files") << true << true << false;
        QTest::newRow("no Documents folder") << true << true << true;
        QTest::newRow("nothing") << false << false << false;
    }

    void failedSavesAreSaidAndFailTheExit()
    {
        QFETCH(bool, presetsBlocked);
        QFETCH(bool, settingsBlocked);
        QFETCH(bool, noFolder);
        OpenWindow *settings = OpenWindow::create();
        settings->findChild<QPushButton *>(QStringLiteral("PushButton1"))->click();
        QVERIFY(m_panel);
        m_panel->connectTimer()->stop();
        const QString mask = QStringLiteral("110011001100110011001100");
        m_panel->state().setCustumText(2, mask);

        // A folder in a file's place makes its save fail; a file in the folder's place, both.
        QVERIFY(QFile::remove(PresetFile::path()));
        // A regular file named Documents becomes the folder override, so both saves fail; the
        // mkdir steps below are then skipped, because their parent would be that file.
        if (noFolder) {
            QFile blocker(m_dir->filePath(QStringLiteral("Documents")));
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.close();
            Documents::setFolderOverride(blocker.fileName());
        }
        if (presetsBlocked && !noFolder)
            QVERIFY(QDir().mkdir(PresetFile::path()));
        if (settingsBlocked && !noFolder)
            QVERIFY(QDir().mkdir(SettingsFile::path()));

        // What is written to standard error while stderrText exists is read back as said.
        StderrCapture stderrText;
        m_panel->close();
        QVERIFY(Shutdown::hasRun());
        const QString said = stderrText.text();
        // The exit code must be 1 when any save failed, otherwise 0.
        QCOMPARE(Shutdown::exitCode(), presetsBlocked || settingsBlocked ? 1 : 0);

        // Each failure names the whole path and a reason; the other file is still saved.
        const auto saysNotSaved = [&said](const QString &path) {
            // A message counts only if it has an absolute path, then " was not saved: ", then at
            // least one non-space character of reason. The path is escaped so that characters of
            // the temporary path match literally.
            return QDir::isAbsolutePath(path)
                && said.contains(QRegularExpression(QRegularExpression::escape(path)
                                                    + QStringLiteral(" was not saved: \\S")));
        };
        QCOMPARE(saysNotSaved(PresetFile::path()), presetsBlocked);
        QCOMPARE(saysNotSaved(SettingsFile::path()), settingsBlocked);
        PresetFile::Masks masks = PresetFile::defaultMasks();
        // setCustumText(2) above lands in preset mask 1.
        masks[1] = mask;
        if (!presetsBlocked)
            QCOMPARE(read(PresetFile::path()), PresetFile::encode(masks));
        if (!settingsBlocked)
            QCOMPARE(read(SettingsFile::path()), SettingsFile::encode(SettingsData::factoryDefaults()));
    }
};

QTEST_MAIN(TestQuitPaths)
#include "tst_quitpaths.moc"
