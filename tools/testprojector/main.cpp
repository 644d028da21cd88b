// Serves PJLink class 1 test projectors on loopback addresses, port 4352.
#include "TestProjector.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdlib>

namespace {

// One stream per standard channel, made on first use; lines written from signal handlers end with
// Qt::flush so they show at once.
QTextStream &out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Shows control bytes as \r, \n, \xNN so that a log line stays one line.
QString printable(const QByteArray &bytes)
{
    // A reply "%1POWR=OK\r" logs as %1POWR=OK\r with a literal backslash; a NUL logs as \x00, 0x05
    // as \x05 and DEL as \x7f, the argument padded to two hex digits.
    QString text;
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u == '\r')
            text += QStringLiteral("\\r");
        else if (u == '\n')
            text += QStringLiteral("\\n");
        else if (u < 0x20 || u >= 0x7F)
            text += QStringLiteral("\\x%1").arg(u, 2, 16, QLatin1Char('0'));
        else
            text += QLatin1Char(c);
    }
    return text;
}

} // namespace

int main(int argc, char *argv[])
{
    // Must exist before the parser and the sockets; the projectors do all their work from its
    // event loop once exec runs.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vantrell-testprojector"));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("PJLink class 1 test projectors on loopback addresses (127.0.0.0/8), port 4352."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("address"),
                                 QStringLiteral("Loopback IPv4 address to serve a projector on, e.g. 127.0.0.2; one or more."),
                                 QStringLiteral("address..."));
    const QCommandLineOption password({QStringLiteral("p"), QStringLiteral("password")},
                                      QStringLiteral("Require this PJLink password (default: none)."),
                                      QStringLiteral("text"));
    const QCommandLineOption seed(QStringLiteral("seed"),
                                  QStringLiteral("Fixed 8-character greeting seed (default: random per connection)."),
                                  QStringLiteral("seed"));
    const QCommandLineOption power(QStringLiteral("power"), QStringLiteral("Initial power: on or off (default on)."),
                                   QStringLiteral("on|off"), QStringLiteral("on"));
    const QCommandLineOption input(QStringLiteral("input"),
                                   QStringLiteral("Initial input: 11, 12, 21, 31, 32, 33 or 34 (default 31)."),
                                   QStringLiteral("code"), QStringLiteral("31"));
    const QCommandLineOption shutter(QStringLiteral("shutter"),
                                     QStringLiteral("Initial shutter: open or closed (default open)."),
                                     QStringLiteral("open|closed"), QStringLiteral("open"));
    const QCommandLineOption powerFault(QStringLiteral("power-fault"),
                                        QStringLiteral("Answer every power query and command with ERR4."));
    const QCommandLineOption split(QStringLiteral("split"),
                                   QStringLiteral("Send every message in two chunks, the first this many bytes long."),
                                   QStringLiteral("bytes"));
    const QCommandLineOption splitDelay(QStringLiteral("split-delay"),
                                        QStringLiteral("Pause between the two chunks (default 50)."),
                                        QStringLiteral("ms"), QStringLiteral("50"));
    const QCommandLineOption delay(QStringLiteral("delay"), QStringLiteral("Wait this long before every reply."),
                                   QStringLiteral("ms"));
    const QCommandLineOption greetingDelay(QStringLiteral("greeting-delay"),
                                           QStringLiteral("Wait this long more before the greeting."),
                                           QStringLiteral("ms"));
    const QCommandLineOption closeAfter(QStringLiteral("close-after"),
                                        QStringLiteral("Close the connection after answering this many commands (0: right after the greeting)."),
                                        QStringLiteral("n"));
    const QCommandLineOption silent(QStringLiteral("silent"),
                                    QStringLiteral("Accept connections but never send anything."));
    const QCommandLineOption flood(QStringLiteral("flood"),
                                   QStringLiteral("Send unrecognisable bytes without pause while connected."));
    const QCommandLineOption garbage(QStringLiteral("garbage"),
                                     QStringLiteral("Answer every command with bytes that are no reply."));
    const QCommandLineOption refuse(QStringLiteral("refuse-password"),
                                    QStringLiteral("Refuse every authentication with PJLINK ERRA and close."));
    const QCommandLineOption quiet({QStringLiteral("q"), QStringLiteral("quiet")},
                                   QStringLiteral("Do not log connections and commands."));
    parser.addOptions({password, seed, power, input, shutter, powerFault, split, splitDelay, delay,
                       greetingDelay, closeAfter, silent, flood, garbage, refuse, quiet});
    // process handles --help itself and exits on unknown options or missing option values.
    parser.process(app);

    const QStringList addresses = parser.positionalArguments();
    // Exit code 2 marks a usage error throughout; 1 is kept for a failed listen.
    if (addresses.isEmpty()) {
        err() << "vantrell-testprojector: give at least one address in 127.0.0.0/8\n";
        return 2;
    }
    // std::exit is used because a lambda cannot return from main. names().constLast() is the long
    // name, so "--delay x" prints "--delay needs a number of 0 or more". Negative values are
    // rejected; leaving --close-after unset keeps the projector's never-close default.
    const auto number = [&](const QCommandLineOption &option) {
        bool ok = false;
        const int value = parser.value(option).toInt(&ok);
        if (!ok || value < 0) {
            err() << "vantrell-testprojector: --" << option.names().constLast()
                  << " needs a number of 0 or more\n";
            std::exit(2);
        }
        return value;
    };
    const QString powerValue = parser.value(power);
    const QString shutterValue = parser.value(shutter);
    const QByteArray inputValue = parser.value(input).toLatin1();
    // Checked once before any projector exists; "on" maps to power "1", "open" to shutter "30" and
    // "closed" to "31" further down.
    if ((powerValue != u"on" && powerValue != u"off") || (shutterValue != u"open" && shutterValue != u"closed")
        || !QList<QByteArray>{"11", "12", "21", "31", "32", "33", "34"}.contains(inputValue)) {
        err() << "vantrell-testprojector: bad --power, --shutter or --input value\n";
        return 2;
    }
    // An unset seed reads as empty, which the projector takes as a fresh random seed for every
    // connection.
    if (parser.isSet(seed) && parser.value(seed).toLatin1().size() != 8) {
        err() << "vantrell-testprojector: --seed needs exactly 8 characters\n";
        return 2;
    }

    QList<QHostAddress> hosts;
    for (const QString &text : addresses) {
        const QHostAddress host(text);
        if (host.isNull() || !TestProjector::isLoopback(host)) {
            err() << "vantrell-testprojector: refusing " << text << ": only IPv4 addresses in 127.0.0.0/8 are served\n";
            return 2;
        }
        hosts.append(host);
    }

    const bool log = !parser.isSet(quiet);
    for (const QHostAddress &host : hosts) {
        // Parented to the application, so each projector lives until exit; every address gets its
        // own projector with the same settings.
        auto *projector = new TestProjector(&app);
        projector->setPassword(parser.value(password));
        projector->setSeed(parser.value(seed).toLatin1());
        projector->setPower(powerValue == u"on" ? "1" : "0");
        projector->setInput(inputValue);
        projector->setShutter(shutterValue == u"open" ? "30" : "31");
        projector->setPowerFault(parser.isSet(powerFault));
        // Option values are the same for every host, so a bad number exits while the first
        // projector is set up, before any start.
        if (parser.isSet(split))
            projector->setSplitAt(number(split));
        // --split-delay has a default of 50, so it is always parsed, even without --split.
        projector->setSplitDelay(number(splitDelay));
        if (parser.isSet(delay))
            projector->setReplyDelay(number(delay));
        if (parser.isSet(greetingDelay))
            projector->setGreetingDelay(number(greetingDelay));
        if (parser.isSet(closeAfter))
            projector->setCloseAfter(number(closeAfter));
        projector->setSilent(parser.isSet(silent));
        projector->setFlood(parser.isSet(flood));
        projector->setGarbage(parser.isSet(garbage));
        projector->setRefusePassword(parser.isSet(refuse));

        const QString name = host.toString();
        if (log) {
            // The projector is the context object and the name is captured by value, so each log
            // line names the address that produced it.
            QObject::connect(projector, &TestProjector::clientConnected, projector,
                             [name] { out() << name << " connected\n" << Qt::flush; });
            QObject::connect(projector, &TestProjector::clientDisconnected, projector,
                             [name] { out() << name << " disconnected\n" << Qt::flush; });
            QObject::connect(projector, &TestProjector::commandAnswered, projector,
                             [name](const QByteArray &command, const QByteArray &reply) {
                                 out() << name << " < " << printable(command) << "   > " << printable(reply)
                                       << '\n' << Qt::flush;
                             });
        }
        // Always the default port 4352; an address or port already in use ends the process with 1,
        // which also takes down projectors started for earlier addresses.
        if (!projector->start(host)) {
            err() << "vantrell-testprojector: cannot listen on " << name << ':' << TestProjector::DefaultPort
                  << "\n";
            return 1;
        }
        if (log)
            out() << "serving " << name << ':' << TestProjector::DefaultPort
                  << (projector->password().isEmpty() ? " without password" : " with password") << '\n'
                  << Qt::flush;
    }
    // Connections are only accepted once the event loop runs here.
    return app.exec();
}
