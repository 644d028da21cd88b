/*
 * Tests the OpenWindow settings form: reading the settings file into its fields, writing it back
 * on quit or close, resetting to factory values, the network check after a load, handing over on
 * Return, and the tab order, layout and byte limit of the fields. init gives each test a fresh,
 * not yet created Documents folder, a dialog handler that records texts and answers yes, an
 * interface counter reporting one interface, and a hand-over that is only counted.
 * OpenWindow::create builds the singleton window, which also serves as the SettingsStore while it
 * exists; cleanup deletes it and checks that the store went with it.
 */
#include "common/Dialogs.h"
#include "common/Documents.h"
#include "common/Shutdown.h"
#include "files/SettingsFile.h"
#include "settings/NetworkCheck.h"
#include "settings/OpenWindow.h"

#include <QCheckBox>
#include <QCryptographicHash>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class TestOpenWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    // Texts of every dialog the window raised in the current test.
    QStringList m_messages;
    // Counts hand-overs instead of performing them.
    int m_handOvers = 0;

    // An empty array stands for a missing or unreadable file, which some tests expect.
    QByteArray fileBytes() const
    {
        QFile f(SettingsFile::path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The folder is created first because init leaves it missing.
    void writeFile(const QByteArray &bytes) const
    {
        QDir().mkpath(Documents::folder());
        QFile f(SettingsFile::path());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Differs from the factory values at a few indices, which are 0-based while field names are
    // 1-based in rows S (0–7), F (8–15) and C (16–23): name[3] shows in PJNameS4, enabled[2] in
    // CheckBoxS3 and enabled[17] in CheckBoxC2.
    static SettingsData sample()
    {
        SettingsData d = SettingsData::factoryDefaults();
        d.name[3] = QStringLiteral("舞台上手");
        d.password[2].clear();
        d.enabled[2] = true;
        d.enabled[17] = true;
        d.address[2] = QStringLiteral("127.0.0.3");
        d.caption[4] = QStringLiteral("暗転");
        return d;
    }
    template <typename T> T *child(OpenWindow *w, const QString &name)
    {
        return w->findChild<T *>(name);
    }

private slots:
    void init()
    {
        // A new temporary directory per test, so no file carries over from one test to the next.
        m_dir = std::make_unique<QTemporaryDir>();
        // A Documents folder that does not exist yet, as on many Linux desktops.
        Documents::setFolderOverride(m_dir->filePath(QStringLiteral("Documents")));
        Shutdown::resetForTests();
        m_messages.clear();
        m_handOvers = 0;
        // Every dialog is accepted, and its text is kept for comparison.
        Dialogs::setHandler([this](const Dialogs::Request &r) {
            m_messages << r.text;
            return true;
        });
        // One interface makes the network check pass unless a test replaces this counter.
        NetworkCheck::setInterfaceCounter([] { return 1; });
        OpenWindow::setHandOver([this] { ++m_handOvers; });
    }

    void cleanup()
    {
        // Deleting the singleton must also clear SettingsStore::current, which the next line
        // checks.
        delete OpenWindow::instance();
        QVERIFY(!SettingsStore::current());
        Documents::setFolderOverride({});
    }

    // With no file, the window opens ready with factory values and writes nothing until quit.
    void firstRunShowsDefaultsAndQuitWritesTheFactoryFile()
    {
        OpenWindow::OpenResult result{};
        OpenWindow *w = OpenWindow::create(&result);
        QCOMPARE(result, OpenWindow::OpenResult::Ready);
        QVERIFY(w->isVisible());
        QCOMPARE(w->windowTitle(), QStringLiteral("Vantrell 5.0"));
        QCOMPARE(child<QLineEdit>(w, "IPFieldF3")->text(), QStringLiteral("192.168.0.23"));
        QCOMPARE(child<QLineEdit>(w, "PJNameC8")->text(), QStringLiteral("PJ-24"));
        QCOMPARE(child<QLineEdit>(w, "PJpasswordS1")->text(), QStringLiteral("lanternix"));
        QCOMPARE(child<QLineEdit>(w, "PJpasswordS1")->echoMode(), QLineEdit::Normal);
        QCOMPARE(child<QLineEdit>(w, "Caption10")->text(), QStringLiteral("Custum 10"));
        QVERIFY(!QFile::exists(SettingsFile::path()));

        // BevelButton2 is the quit button; it saves and shuts down.
        child<QPushButton>(w, "BevelButton2")->click();
        QVERIFY(Shutdown::hasRun());
        const QByteArray bytes = fileBytes();
        // Size and MD5 pin the factory file byte for byte, so any change to the encoder or to the
        // defaults shows here.
        QCOMPARE(bytes.size(), 811);
        QCOMPARE(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex(),
                 QByteArray("4740f79160732bbab72baf79beb5a8f3"));
        QVERIFY(m_messages.isEmpty());
    }

    // Trailing bytes after the last item are read past, and saving writes only the encoded items,
    // so the junk is dropped.
    void fileLoadsIntoFieldsAndIsWrittenBackButTheJunk()
    {
        const QByteArray bytes = SettingsFile::encode(sample());
        QDir().mkpath(Documents::folder());
        writeFile(bytes + "junk after the last item");
        OpenWindow *w = OpenWindow::create();
        QCOMPARE(child<QLineEdit>(w, "PJNameS4")->text(), QStringLiteral("舞台上手"));
        QCOMPARE(child<QLineEdit>(w, "PJpasswordS3")->text(), QString());
        QVERIFY(child<QCheckBox>(w, "CheckBoxS3")->isChecked());
        QVERIFY(child<QCheckBox>(w, "CheckBoxC2")->isChecked());
        QVERIFY(!child<QCheckBox>(w, "CheckBoxS1")->isChecked());
        QCOMPARE(w->caption(4), QStringLiteral("暗転"));
        QCOMPARE(w->values(), sample());

        // Closing before any hand-over saves the values and quits without handing over.
        w->close(); // the close box before the hand-over saves and quits
        QVERIFY(Shutdown::hasRun());
        QCOMPARE(fileBytes(), bytes);
        QCOMPARE(m_handOvers, 0);
    }

    // Items missing from a cut-off file keep their factory values: address(3) and name(3) are the
    // defaults and not the sample's, and enabled(2) is false although the sample sets it.
    void truncatedFileOpensWithWhatItHolds()
    {
        const QByteArray bytes = SettingsFile::encode(sample());
        QDir().mkpath(Documents::folder());
        writeFile(bytes.left(40)); // three whole addresses and the start of the fourth
        // Zero interfaces would refuse a complete file, but this partial load opens anyway.
        NetworkCheck::setInterfaceCounter([] { return 0; });
        OpenWindow::OpenResult result{};
        OpenWindow *w = OpenWindow::create(&result);
        QCOMPARE(result, OpenWindow::OpenResult::Ready); // the check is skipped
        QVERIFY(m_messages.isEmpty());
        QCOMPARE(w->address(2), QStringLiteral("127.0.0.3"));
        QCOMPARE(w->address(3), QStringLiteral("192.168.0.14"));
        QCOMPARE(w->name(3), QStringLiteral("PJ-04"));
        QVERIFY(!w->enabled(2));
    }

    // The check runs only when a file was loaded; with no file, zero interfaces are not refused.
    void networkCheckOnlyAfterALoadedFile_data()
    {
        QTest::addColumn<bool>("fileThere");
        QTest::addColumn<int>("interfaces");
        QTest::addColumn<bool>("refused");
        QTest::newRow("no file, no interface") << false << 0 << false;
        QTest::newRow("file, no interface") << true << 0 << true;
        QTest::newRow("file, one interface") << true << 1 << false;
    }

    void networkCheckOnlyAfterALoadedFile()
    {
        QFETCH(bool, fileThere);
        QFETCH(int, interfaces);
        QFETCH(bool, refused);
        const QByteArray bytes = SettingsFile::encode(sample());
        if (fileThere)
            writeFile(bytes);
        NetworkCheck::setInterfaceCounter([interfaces] { return interfaces; });
        OpenWindow::OpenResult result{};
        OpenWindow *w = OpenWindow::create(&result);
        // When refused, the window stays hidden and the one message is shown, but the file's
        // values are already in the fields and the file is not rewritten.
        QCOMPARE(result == OpenWindow::OpenResult::NoNetwork, refused);
        QCOMPARE(w->isVisible(), !refused);
        QCOMPARE(m_messages, refused ? QStringList{QStringLiteral("LANポートが見つかりません")}
                                     : QStringList{});
        if (refused) {
            QCOMPARE(w->values(), sample()); // loaded before the check
            QCOMPARE(fileBytes(), bytes);    // and the file left untouched
        }
    }

    // The reset button puts back every factory value, including ones edited by hand, without
    // writing the file; a second press leaves the defaults as they are.
    void resetRestoresEveryDefaultAndWritesNothing()
    {
        writeFile(SettingsFile::encode(sample()));
        OpenWindow *w = OpenWindow::create();
        QVERIFY(w->values() != SettingsData::factoryDefaults());
        child<QLineEdit>(w, "Caption07")->setText(QStringLiteral("edited"));
        child<QPushButton>(w, "BevelButton1")->click();
        QCOMPARE(w->values(), SettingsData::factoryDefaults());
        QCOMPARE(fileBytes(), SettingsFile::encode(sample()));
        child<QPushButton>(w, "BevelButton1")->click();
        QCOMPARE(w->values(), SettingsData::factoryDefaults());
    }

    // 82 fields: 24 addresses, 24 passwords and 24 names for the S, F and C rows of eight, plus 10
    // captions.
    void returnInAnyFieldHandsOver()
    {
        OpenWindow *w = OpenWindow::create();
        const QList<QLineEdit *> fields = w->findChildren<QLineEdit *>();
        QCOMPARE(fields.size(), 82);
        for (QLineEdit *field : fields) {
            // Return hides the window, so it is shown again before each field is tried.
            w->show();
            const int before = m_handOvers;
            QTest::keyClick(field, Qt::Key_Return);
            QVERIFY2(m_handOvers == before + 1, qPrintable(field->objectName()));
            // After a hand-over the same instance stays the settings store, only hidden.
            QVERIFY(!w->isVisible()); // hidden, not closed: it stays the store
            QCOMPARE(OpenWindow::instance(), w);
            QCOMPARE(SettingsStore::current(), w);
        }
        QVERIFY(!Shutdown::hasRun());
    }

    // Follows the focus chain from PushButton1, keeping enabled widgets that accept Tab; the 200
    // limit ends the loop if the chain never returns to the start.
    void tabOrderFollowsTheDesign()
    {
        OpenWindow *w = OpenWindow::create();
        QStringList order;
        QWidget *start = child<QWidget>(w, "PushButton1");
        QWidget *it = start;
        do {
            if (it->focusPolicy() & Qt::TabFocus && it->isEnabled())
                order << it->objectName();
            it = it->nextInFocusChain();
        } while (it != start && order.size() < 200);

        // Addresses and passwords follow a hand-made order rather than rows and columns.
        QStringList expected{"PushButton1", "IPFieldS1", "IPFieldS2", "IPFieldS3", "IPFieldF1",
                             "PJpasswordS1", "PJpasswordS2", "PJpasswordS3", "PJpasswordF1",
                             "IPFieldF2", "IPFieldF3", "IPFieldS5", "IPFieldS4", "PJpasswordF2",
                             "PJpasswordF3", "PJpasswordS5", "PJpasswordS4", "IPFieldF4",
                             "PJpasswordF4", "IPFieldF5", "IPFieldF6", "PJpasswordF5",
                             "PJpasswordF6", "IPFieldS6", "PJpasswordS6", "IPFieldS7",
                             "PJpasswordS7", "IPFieldS8", "PJpasswordS8", "IPFieldF7",
                             "PJpasswordF7", "PJpasswordF8", "IPFieldF8", "IPFieldC1",
                             "PJpasswordC1", "IPFieldC2", "IPFieldC3", "PJpasswordC2",
                             "PJpasswordC3", "IPFieldC4", "PJpasswordC4", "IPFieldC5",
                             "PJpasswordC5", "PJpasswordC6", "IPFieldC6", "IPFieldC7",
                             "PJpasswordC7", "PJpasswordC8", "IPFieldC8"};
        // Then every check box and every name, row by row S, F, C and columns 1–8, e.g. CheckBoxS1
        // through CheckBoxC8.
        for (const char *family : {"CheckBox", "PJName"})
            for (const char row : {'S', 'F', 'C'})
                for (int c = 1; c <= 8; ++c)
                    expected << QString::fromLatin1(family) + QChar(row) + QString::number(c);
        // Captions are numbered with two digits, Caption01 to Caption10.
        for (int n = 1; n <= 10; ++n)
            expected << QStringLiteral("Caption%1").arg(n, 2, 10, QLatin1Char('0'));
        QCOMPARE(order, expected);

        // The reset and quit buttons and the separator take no focus at all.
        for (const char *name : {"BevelButton1", "BevelButton2", "Separator1"})
            QCOMPARE(child<QWidget>(w, name)->focusPolicy(), Qt::NoFocus);
    }

    // One sample widget per group of the grid, with its exact rectangle in central-widget
    // coordinates.
    void layoutFollowsTheGrid_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("CheckBoxS1") << "CheckBoxS1" << QRect(23, 111, 32, 20);
        QTest::newRow("IPFieldS1") << "IPFieldS1" << QRect(23, 131, 86, 22);
        QTest::newRow("PJNameF5") << "PJNameF5" << QRect(387, 271, 86, 22);
        QTest::newRow("PJpasswordC8") << "PJpasswordC8" << QRect(660, 412, 86, 22);
        QTest::newRow("Caption05") << "Caption05" << QRect(575, 458, 130, 22);
        QTest::newRow("Caption06") << "Caption06" << QRect(23, 489, 130, 22);
        QTest::newRow("Separator1") << "Separator1" << QRect(23, 524, 723, 5);
        QTest::newRow("BevelButton2") << "BevelButton2" << QRect(485, 541, 120, 30);
        QTest::newRow("PushButton1") << "PushButton1" << QRect(626, 541, 120, 30);
        QTest::newRow("BevelButton1") << "BevelButton1" << QRect(636, 23, 101, 22);
    }

    void layoutFollowsTheGrid()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        OpenWindow *w = OpenWindow::create();
        // The central area is fixed at 766 by 591, and equal minimum and maximum sizes below keep
        // the window from being resized.
        QCOMPARE(w->centralWidget()->size(), QSize(766, 591));
        QCOMPARE(child<QWidget>(w, name)->geometry(), geometry);
        QCOMPARE(child<QPushButton>(w, "BevelButton2")->text(), QStringLiteral("終\u3000了"));
        QVERIFY(child<QPushButton>(w, "PushButton1")->isDefault());
        QCOMPARE(child<QLineEdit>(w, "IPFieldS1")->alignment(), Qt::AlignCenter);
        QCOMPARE(w->minimumSize(), w->maximumSize());
    }

    // U+3042 takes three bytes in UTF-8, so 100 of them make 300 bytes and the whole insert is
    // refused, while typing one at a time stops at 85 characters, exactly 255 bytes.
    void fieldsRefuseMoreThan255Bytes()
    {
        OpenWindow *w = OpenWindow::create();
        QLineEdit *caption = child<QLineEdit>(w, "Caption01");
        caption->clear();
        caption->insert(QString(100, QChar(0x3042))); // a 300-byte paste is refused whole
        QCOMPARE(caption->text(), QString());
        for (int k = 0; k < 100; ++k) // typed one by one: stops at 255 bytes
            caption->insert(QString(QChar(0x3042)));
        QCOMPARE(caption->text().toUtf8().size(), 255);
        // Closing saves; the decoded file must be complete, with the long first caption and the
        // tenth still at its default.
        w->close();
        const SettingsFile::Decoded back =
            SettingsFile::decode(fileBytes(), SettingsData::factoryDefaults());
        QVERIFY(back.complete());
        QCOMPARE(back.data.caption[0], QString(85, QChar(0x3042)));
        QCOMPARE(back.data.caption[9], QStringLiteral("Custum 10"));
    }
};

QTEST_MAIN(TestOpenWindow)
#include "tst_openwindow.moc"
