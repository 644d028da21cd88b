// The program as the operator starts it: first run, and being told to stop from outside.

#include "FileMode.h"
#include "files/SettingsFile.h"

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

// Whether the process's main thread sleeps waiting for events (a dialog or window is up).
// Kernels that hide where a task sleeps say nothing useful: then the handler must do.
bool waitsForEvents(qint64 pid)
{
    QFile wchan(QStringLiteral("/proc/%1/wchan").arg(pid));
    if (!wchan.open(QIODevice::ReadOnly))
        return true;
    const QByteArray where = wchan.readAll();
    return where.contains("poll") || where == "0" || where.isEmpty();
}

// Runs the program with HOME in home, in workDir (home when none), in a network namespace of
// its own without interfaces when isolated.
void startProgram(QProcess &program, const QTemporaryDir &home, bool isolated = false,
                  const QString &workDir = {})
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home.path());
    env.remove(QStringLiteral("XDG_DOCUMENTS_DIR"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral(".config")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8")); // reasons in English
    program.setProcessEnvironment(env);
    program.setWorkingDirectory(workDir.isEmpty() ? home.path() : workDir);
    if (isolated) // unshare execs the program: the pid stays the program's
        program.start(QStringLiteral("unshare"), {QStringLiteral("-n"), QStringLiteral(VANTRELL_EXE)});
    else
        program.start(QStringLiteral(VANTRELL_EXE), {});
}

bool canIsolateNetwork()
{
    QProcess probe;
    probe.start(QStringLiteral("unshare"), {QStringLiteral("-n"), QStringLiteral("true")});
    return probe.waitForFinished(30000) && probe.exitStatus() == QProcess::NormalExit
        && probe.exitCode() == 0;
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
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
        QCOMPARE(fileMode(file.fileName()), 0600); // it holds the passwords
    }

    void stopSignalsWithoutANetworkLeaveTheSettingsAlone_data()
    {
        stopSignalsSaveTheSettings_data();
    }

    void stopSignalsWithoutANetworkLeaveTheSettingsAlone()
    {
        QFETCH(int, signal);
        if (!canIsolateNetwork())
            QSKIP("no network namespace can be made here (unshare -n)");
        QTemporaryDir home;
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral("Documents")));
        // A complete file, so the network check runs; the bytes after its last item would not
        // survive a rewrite.
        SettingsData data = SettingsData::factoryDefaults();
        data.name[4] = QStringLiteral("客席");
        const QByteArray bytes = SettingsFile::encode(data) + "left over";
        const QString path = home.filePath(QStringLiteral("Documents/VantrellSetting.pref"));
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(bytes), bytes.size());
        }
        QVERIFY(SettingsFile::decode(bytes, SettingsData::factoryDefaults()).complete());

        QProcess program;
        startProgram(program, home, true);
        QVERIFY(program.waitForStarted());
        // "LANポートが見つかりません" is up once the handler is in and the program waits.
        QVERIFY(QTest::qWaitFor([&] {
            return catchesSignal(program.processId(), signal) && waitsForEvents(program.processId());
        }, 30000));
        QCOMPARE(program.state(), QProcess::Running);
        ::kill(program.processId(), signal);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QCOMPARE(readFile(path), bytes);
    }

    void aSettingsFileThatCannotBeWrittenIsSaid()
    {
        // A file where the Documents folder should be: the folder cannot be made.
        QTemporaryDir home;
        const QString documents = home.filePath(QStringLiteral("Documents"));
        {
            QFile blocker(documents);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
            blocker.write("not a folder");
        }
        QTemporaryDir workDir;
        QProcess program;
        startProgram(program, home, false, workDir.path());
        QVERIFY(program.waitForStarted());
        QVERIFY(QTest::qWaitFor([&] { return catchesSignal(program.processId(), SIGTERM); }, 30000));
        ::kill(program.processId(), SIGTERM);
        QVERIFY(program.waitForFinished(30000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QVERIFY(program.exitCode() != 0);
        const QString said = QString::fromUtf8(program.readAllStandardError());
        QVERIFY2(said.contains(documents + QStringLiteral("/VantrellSetting.pref was not saved: "
                                                          "Not a directory")),
                 qPrintable(said));
        // Nothing was written in its place, nor in the working directory.
        QCOMPARE(readFile(documents), QByteArray("not a folder"));
        QCOMPARE(QDir(workDir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    }
};

QTEST_GUILESS_MAIN(TestProgram)
#include "tst_program.moc"
