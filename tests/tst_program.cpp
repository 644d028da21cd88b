// The program as the operator starts it: first run, and being told to stop from outside.

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

class TestProgram : public QObject
{
    Q_OBJECT

private slots:
    void stopSignalsSaveTheSettings_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void stopSignalsSaveTheSettings()
    {
        QFETCH(int, signal);
        QTemporaryDir home;
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(VANTRELL_EXE), {});
        QVERIFY(program.waitForStarted());
        QTest::qWait(3000); // up and showing the settings window
        QCOMPARE(program.state(), QProcess::Running);
        ::kill(program.processId(), signal);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        // A first run saved on the way out: the factory settings, byte for byte.
        QFile file(home.filePath(QStringLiteral("Documents/VantrellSetting.pref")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes.size(), 811);
        QCOMPARE(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex(),
                 QByteArray("4740f79160732bbab72baf79beb5a8f3"));
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
