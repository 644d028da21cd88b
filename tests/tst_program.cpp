// The program as the operator starts it: first run, and being told to stop from outside.

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>

// Whether the process has a handler of its own for the signal.
bool catchesSignal(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("SigCgt:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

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
        // Up once it has taken over the signal (its handler shows in the process status).
        QVERIFY(QTest::qWaitFor([&] { return catchesSignal(program.processId(), signal); }, 30000));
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
