// Prints how fast the reply parser, the digest and a full poll round over 24 loopback test
// projectors run, and how much memory the panel's connections take.
//   vantrell-bench [rounds]

#include "TestProjector.h"
#include "common/SettingsStore.h"
#include "pjlink/Digest.h"
#include "pjlink/ProjectorConnections.h"
#include "pjlink/ReplyParser.h"
#include "state/PanelState.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QHostAddress>
#include <QTimer>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

class BenchStore : public SettingsStore
{
public:
    std::array<QString, Slots::Count> addresses;
    QString address(int slot) const override { return addresses[slot]; }
    QString password(int) const override { return QStringLiteral("lanternix"); }
    QString name(int) const override { return {}; }
    bool enabled(int slot) const override { return !addresses[slot].isEmpty(); }
    QString caption(int) const override { return {}; }
};

long rssKiB()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

void runUntil(const std::function<bool()> &done, int timeoutMs)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    poll.start(1);
    loop.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, atoi(argv[1])) : 200;

    // The parser over typical replies, applied to a panel state as the panel does.
    {
        const QList<QByteArray> replies{"%1AVMT=30\r", "%1AVMT=31\r", "%1INPT=32\r",
                                        "%1POWR=ERR\r", "%1ERST=000000\r", "PJLINK ERRA\r"};
        const int n = 200000;
        QElapsedTimer t;
        t.start();
        int recognised = 0;
        for (int i = 0; i < n; ++i) {
            const auto r = ReplyParser::parse(replies[i % replies.size()], QString());
            recognised += r.lamp || r.signalCode;
        }
        const double ns = double(t.nsecsElapsed()) / n;
        std::printf("reply parser        %8.0f ns per reply (%d of %d recognised)\n", ns, recognised, n);
    }
    {
        const int n = 100000;
        QElapsedTimer t;
        t.start();
        QByteArray sink;
        for (int i = 0; i < n; ++i)
            sink = PJLink::authenticationAnswer("498e4a67", QStringLiteral("JBMIAProjectorLink"));
        std::printf("authentication      %8.0f ns per answer (%s)\n",
                    double(t.nsecsElapsed()) / n, sink.left(32).constData());
    }

    // 24 projectors on loopback: connect, authenticate, then full poll rounds.
    const long rssBefore = rssKiB();
    std::vector<std::unique_ptr<TestProjector>> projectors;
    BenchStore store;
    for (int s = 0, n = 60; s < Slots::Count && n < 250; ++n) {
        auto p = std::make_unique<TestProjector>();
        p->setPassword(QStringLiteral("lanternix"));
        if (!p->start(QHostAddress(QStringLiteral("127.0.0.%1").arg(n))))
            continue;
        store.addresses[s++] = p->address().toString();
        projectors.push_back(std::move(p));
    }
    SettingsStore::install(&store);
    PanelState state;
    ProjectorConnections connections(state);

    QElapsedTimer t;
    t.start();
    connections.tick();
    auto allConnected = [&] {
        for (int s = 0; s < Slots::Count; ++s)
            if (!connections.isConnected(s))
                return false;
        return true;
    };
    runUntil(allConnected, 10000);
    runUntil([] { return false; }, 100); // greetings answered
    std::printf("connect 24          %8.1f ms (%s)\n", t.nsecsElapsed() / 1e6,
                allConnected() ? "all connected" : "NOT all connected");

    // Each round: one shutter query tick and one input query tick, then wait for all replies.
    if (state.sendingOval() == OvalColor::Yellow)
        connections.tick(); // so that each round starts with the input query
    double worstMs = 0, totalMs = 0;
    for (int r = 0; r < rounds; ++r) {
        for (int s = 0; s < Slots::Count; ++s)
            state.setSignalCode(s, QStringLiteral("--"));
        t.restart();
        connections.tick(); // input query (the dot starts green)
        runUntil([&] {
            for (int s = 0; s < Slots::Count; ++s)
                if (state.signalCode(s) == u"--")
                    return false;
            return true;
        }, 5000);
        const double ms = t.nsecsElapsed() / 1e6;
        worstMs = std::max(worstMs, ms);
        totalMs += ms;
        connections.tick(); // shutter query
    }
    std::printf("poll round trip     %8.2f ms mean, %.2f ms worst, over %d rounds of 24\n",
                totalMs / rounds, worstMs, rounds);
    std::printf("memory              %8ld KiB resident, %ld KiB for 24 projectors and connections\n",
                rssKiB(), rssKiB() - rssBefore);
    SettingsStore::install(nullptr);
    return 0;
}
