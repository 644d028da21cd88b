/*
 * Tests ReplyParser::parse, which takes a slot's received bytes and its password. It returns the
 * answers to send, the lamp colour, shutter text and input code it recognised, whether the
 * projector greeted, and the bytes to keep. Most tests feed a buffer once, then parse the leftover
 * again, so that carrying it to the next arrival neither repeats an answer nor changes state. The
 * last test wires parse into PanelState through runReplyParser, with RecordingLinks taking the
 * sends and FakeSettingsStore giving each slot a password.
 */
#include "FakeSettingsStore.h"
#include "PjlinkRig.h"
#include "pjlink/Digest.h"
#include "pjlink/ProjectorConnections.h"
#include "pjlink/ReplyParser.h"
#include "state/PanelState.h"

#include <QtTest>

using ReplyParser::parse;

namespace {

// The eight-character seed that follows the greeting in the greeting rows.
const QByteArray Seed = "498e4a67";
// The expected answer to Seed with password JBMIAProjectorLink: 32 hex digits, then "%1ERST ?\r",
// 41 bytes in all.
const QByteArray JbmiaAnswer = "5d8409bc1c3fa39749434aa3a5c38682%1ERST ?\r";

// Records what the parser sends, per slot, in call order.
class RecordingLinks : public ProjectorLinks
{
public:
    // Flushes and writes share one list, so the test can check that the flush comes before the
    // answer.
    QList<QPair<int, QByteArray>> calls; // flush recorded as an empty write

    // Every slot reports connected.
    bool isConnected(int) const override { return true; }
    void flush(int slot) override { calls.append({slot, QByteArray()}); }
    void write(int slot, const QByteArray &bytes) override { calls.append({slot, bytes}); }

    // The writes to one slot, in order, with flushes left out.
    QList<QByteArray> writes(int slot) const
    {
        QList<QByteArray> out;
        for (const auto &c : calls)
            if (c.first == slot && !c.second.isEmpty())
                out.append(c.second);
        return out;
    }
};

// Repeats a 17-byte pattern and cuts it to size. The pattern holds a high byte, a look-alike
// shutter reply with a non-digit value, and a CR; none of these is expected to be recognised, so
// the whole flood stays unrecognised.
QByteArray junk(qsizetype size)
{
    QByteArray bytes;
    while (bytes.size() < size)
        bytes += QByteArray("\x81noise%1AVMT=3X\xfe\r", 17);
    return bytes.left(size);
}

} // namespace

// Lets the optional types serve as QTest data columns.
Q_DECLARE_METATYPE(std::optional<LampColor>)
Q_DECLARE_METATYPE(std::optional<QString>)

class TestReplyParser : public QObject
{
    Q_OBJECT

private slots:
    void digest_data()
    {
        QTest::addColumn<QByteArray>("seed");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QByteArray>("line");
        QTest::newRow("long password") << Seed << "JBMIAProjectorLink" << JbmiaAnswer;
        QTest::newRow("short password") << Seed << "lanternix"
                                        << QByteArray("fd50203937fd42a3b095f63069f2f91d%1ERST ?\r");
        // MD5 of the seed alone.
        QTest::newRow("empty password") << Seed << ""
                                        << QCryptographicHash::hash(Seed, QCryptographicHash::Md5).toHex()
                                               + "%1ERST ?\r";
        // Non-ASCII password as UTF-8; seed bytes above 0x7F as received.
        QTest::newRow("raw bytes")
            << QByteArray("\xe9\x81\xff" "abcde") << QString::fromUtf8("パス")
            << QCryptographicHash::hash(QByteArray("\xe9\x81\xff" "abcde") + QString::fromUtf8("パス").toUtf8(),
                                        QCryptographicHash::Md5)
                       .toHex()
                   + "%1ERST ?\r";
    }
    void digest()
    {
        QFETCH(QByteArray, seed);
        QFETCH(QString, password);
        QFETCH(QByteArray, line);
        // The rows show the answer is the hex MD5 of the seed bytes followed by the password's
        // UTF-8 bytes, then "%1ERST ?\r"; 32 hex digits plus those 9 bytes make 41.
        const QByteArray answer = PJLink::authenticationAnswer(seed, password);
        QCOMPARE(answer, line);
        QCOMPARE(answer.size(), 41);
    }

    // Shutter, power and input replies: what each buffer sets and what it leaves.
    void replies_data()
    {
        QTest::addColumn<QByteArray>("buffer");
        QTest::addColumn<std::optional<LampColor>>("lamp");
        QTest::addColumn<std::optional<QString>>("now");
        QTest::addColumn<std::optional<QString>>("code");
        QTest::addColumn<QByteArray>("left");

        const std::optional<LampColor> noLamp;
        const std::optional<QString> none;
        const auto text = [](const char *s) { return std::optional<QString>(QString::fromLatin1(s)); };

        // Columns: the buffer fed, the expected lamp, the shutter text ("1" open, "0" closed), the
        // input code and what is left. A recognised reply empties the whole buffer, including junk
        // in front of it.
        QTest::newRow("shutter open") << QByteArray("%1AVMT=30\r") << std::optional(LampColor::Yellow) << text("1") << none << QByteArray();
        QTest::newRow("shutter closed") << QByteArray("%1AVMT=31\r") << std::optional(LampColor::Black) << text("0") << none << QByteArray();
        QTest::newRow("power error") << QByteArray("%1POWR=ERR3\r") << std::optional(LampColor::Red) << none << none << QByteArray();
        QTest::newRow("power error, no digit") << QByteArray("%1POWR=ERR") << std::optional(LampColor::Red) << none << none << QByteArray();
        QTest::newRow("open without CR") << QByteArray("%1AVMT=30") << std::optional(LampColor::Yellow) << text("1") << none << QByteArray();
        QTest::newRow("open behind junk") << QByteArray("%1INPT=OK\r%1AVMT=30\r") << std::optional(LampColor::Yellow) << text("1") << none << QByteArray();
        // When several replies arrive together, open wins over closed and closed wins over a power
        // error, in either order. A shutter reply also means no input code is reported.
        QTest::newRow("open beats closed") << QByteArray("%1AVMT=31\r%1AVMT=30\r") << std::optional(LampColor::Yellow) << text("1") << none << QByteArray();
        QTest::newRow("closed beats power error") << QByteArray("%1POWR=ERR\r%1AVMT=31\r") << std::optional(LampColor::Black) << text("0") << none << QByteArray();
        QTest::newRow("shutter drops input") << QByteArray("%1INPT=31\r%1AVMT=30\r") << std::optional(LampColor::Yellow) << text("1") << none << QByteArray();

        // Input digits and the code each should give. When one buffer holds two inputs, the one
        // earlier in this table wins, not the later arrival, as "table order wins" shows.
        const char *inputs[][2] = {{"11", "A1"}, {"12", "A2"}, {"21", "V1"}, {"31", "D1"},
                                   {"32", "D2"}, {"33", "D3"}, {"34", "D4"}};
        for (const auto &row : inputs)
            QTest::addRow("input %s", row[0]) << ("%1INPT=" + QByteArray(row[0]) + '\r') << noLamp << none << text(row[1]) << QByteArray();
        QTest::newRow("input error") << QByteArray("%1INPT=ERR3\r") << noLamp << none << text("XX") << QByteArray();
        QTest::newRow("input error, anything after") << QByteArray("%1INPT=ERRxyz\x90\r") << noLamp << none << text("XX") << QByteArray();
        QTest::newRow("table order wins") << QByteArray("%1INPT=34\r%1INPT=12\r") << noLamp << none << text("A2") << QByteArray();

        // Lowercase, another slot number, a cut reply, input digits outside the table and
        // greetings all stay in the buffer unchanged; "PJLINK 0" still marks the projector as
        // greeted.
        const QList<QByteArray> unrecognised{"%1AVMT=21\r", "%1POWR=1\r", "%1INPT=OK\r", "%1INPT=41\r",
                                             "%1AV", "%1avmt=30\r", "PJLINK 0\r", "PJLINK ERRA\r",
                                             "%2AVMT=30\r", QByteArray("\x00\xff", 2)};
        for (const QByteArray &b : unrecognised)
            QTest::addRow("unrecognised %s", b.toPercentEncoding().constData()) << b << noLamp << none << none << b;
        QTest::newRow("empty") << QByteArray() << noLamp << none << none << QByteArray();
    }
    void replies()
    {
        QFETCH(QByteArray, buffer);
        QFETCH(std::optional<LampColor>, lamp);
        QFETCH(std::optional<QString>, now);
        QFETCH(std::optional<QString>, code);
        QFETCH(QByteArray, left);

        // None of these buffers holds a greeting with a seed, so no answer is produced.
        const ReplyParser::Result result = parse(buffer, QStringLiteral("pw"));
        QVERIFY(result.answers.isEmpty());
        QCOMPARE(result.lamp, lamp);
        QCOMPARE(result.now, now);
        QCOMPARE(result.signalCode, code);
        QCOMPARE(result.buffer, left);
        // Only a greeting without password says that the projector has greeted.
        QCOMPARE(result.greeted, buffer.contains("PJLINK 0"));
        // The run the parser's own emptying sets off changes nothing.
        ReplyParser::Result quiet;
        // A default Result that carries only the leftover and the greeted flag.
        quiet.buffer = left;
        quiet.greeted = result.greeted;
        QCOMPARE(parse(result.buffer, QStringLiteral("pw")), quiet);
    }

    void greeting_data()
    {
        QTest::addColumn<QByteArray>("buffer");
        QTest::addColumn<int>("answers");
        QTest::addColumn<QByteArray>("left");
        QTest::addColumn<bool>("emptied"); // a reply with the greeting was recognised

        // An answer needs all eight seed characters; with fewer, the greeting is kept whole to be
        // answered later.
        QTest::newRow("greeting") << QByteArray("PJLINK 1 498e4a67\r") << 1 << QByteArray() << false;
        QTest::newRow("greeting without CR") << QByteArray("PJLINK 1 498e4a67") << 1 << QByteArray() << false;
        QTest::newRow("seed incomplete") << QByteArray("PJLINK 1 498e") << 0 << QByteArray("PJLINK 1 498e") << false;
        QTest::newRow("no seed yet") << QByteArray("PJLINK 1 ") << 0 << QByteArray("PJLINK 1 ") << false;
        QTest::newRow("no trailing blank") << QByteArray("xxPJLINK 1") << 0 << QByteArray("xxPJLINK 1") << false;
        // The seed is the one after the greeting, wherever the greeting stands.
        QTest::newRow("greeting behind text") << QByteArray("junk\rPJLINK 1 498e4a67\r") << 1 << QByteArray("junk\r") << false;
        QTest::newRow("greeting and ERST reply") << QByteArray("PJLINK 1 498e4a67\r%1ERST=000000\r") << 1 << QByteArray("%1ERST=000000\r") << false;
        QTest::newRow("greeting and shutter") << QByteArray("PJLINK 1 498e4a67\r%1AVMT=30\r") << 1 << QByteArray() << true;
        QTest::newRow("greeting and input") << QByteArray("PJLINK 1 498e4a67\r%1INPT=32\r") << 1 << QByteArray() << true;
        // A CR before eight seed characters ends the greeting with no answer, and the greeting is
        // dropped from the buffer.
        QTest::newRow("greeting cut short by CR") << QByteArray("PJLINK 1 abc\r%1ERST=000000\r") << 0 << QByteArray("%1ERST=000000\r") << false;
        QTest::newRow("cut greeting, then input") << QByteArray("PJLINK 1 abc\r%1INPT=31\r") << 0 << QByteArray() << true;
        QTest::newRow("two greetings") << QByteArray("PJLINK 1 498e4a67\rPJLINK 1 498e4a67\r") << 2 << QByteArray() << false;
        // What stood on either side of a greeting never joins into something that was not sent.
        QTest::newRow("greeting inside a greeting") << QByteArray("PJLINK PJLINK 1 498e4a671 zzzzzzzz") << 1 << QByteArray("PJLINK \r1 zzzzzzzz") << false;
        // The greeting is cut out and a CR put in its place, so "%1AVM" and "T=30" never join into
        // a shutter reply.
        QTest::newRow("greeting inside a reply") << QByteArray("%1AVMPJLINK 1 498e4a67T=30") << 1 << QByteArray("%1AVM\rT=30") << false;
        QTest::newRow("greeting inside an input reply") << QByteArray("%1INPT=PJLINK 1 498e4a6731\r") << 1 << QByteArray("%1INPT=\r31\r") << false;
    }
    void greeting()
    {
        QFETCH(QByteArray, buffer);
        QFETCH(int, answers);
        QFETCH(QByteArray, left);
        QFETCH(bool, emptied);

        const ReplyParser::Result result = parse(buffer, QStringLiteral("JBMIAProjectorLink"));
        // One JbmiaAnswer per greeting, so two greetings give two answers.
        QCOMPARE(result.answers, QList<QByteArray>(answers, JbmiaAnswer));
        QCOMPARE(result.greeted, answers > 0);
        QCOMPARE(result.buffer, left);
        QCOMPARE(result.lamp.has_value() || result.signalCode.has_value(), emptied);
        // Parsing the leftover answers nothing, so no greeting is answered twice.
        QVERIFY(parse(result.buffer, QStringLiteral("JBMIAProjectorLink")).answers.isEmpty());
    }

    // However the greeting is cut, and whatever follows it, it is answered once, with the
    // whole seed.
    void splitGreetingAnsweredOnce_data()
    {
        QTest::addColumn<int>("cut");
        const QByteArray greeting = "PJLINK 1 498e4a67\r";
        // Cut positions 1 to 17 cover every split of the 18-byte greeting.
        for (int cut = 1; cut < greeting.size(); ++cut)
            QTest::addRow("cut at %d", cut) << cut;
    }
    void splitGreetingAnsweredOnce()
    {
        QFETCH(int, cut);
        const QByteArray greeting = "PJLINK 1 498e4a67\r";
        const QList<QByteArray> arrivals{greeting.left(cut), greeting.mid(cut), "%1ERST=000000\r", "%1POWR=1\r"};

        QByteArray buffer;
        QList<QByteArray> written;
        // Each arrival is parsed together with what the previous parse left, as a slot's buffer
        // would be.
        for (const QByteArray &chunk : arrivals) {
            const ReplyParser::Result result = parse(buffer + chunk, QStringLiteral("lanternix"));
            written += result.answers;
            buffer = result.buffer;
        }
        // Exactly one answer, made from the whole seed and lanternix.
        QCOMPARE(written, QList<QByteArray>{"fd50203937fd42a3b095f63069f2f91d%1ERST ?\r"});
        // A CR that comes on its own after the seed may stay; nothing else of the greeting does.
        QVERIFY(buffer == "%1ERST=000000\r%1POWR=1\r" || buffer == "\r%1ERST=000000\r%1POWR=1\r");
    }

    void floodIsBounded()
    {
        const ReplyParser::Result flooded = parse(junk(100000), {});
        // Whatever the flood size, the kept buffer is at most KeptTail; the rest of the test
        // checks that the kept tail still holds a reply or greeting whose start arrived last.
        QVERIFY(flooded.buffer.size() <= ReplyParser::KeptTail);
        // A reply whose first chunk came with the flood is still recognised.
        const ReplyParser::Result first = parse(junk(10000) + "%1AV", {});
        QVERIFY(first.buffer.size() <= ReplyParser::KeptTail);
        QCOMPARE(parse(first.buffer + "MT=31\r", {}).lamp, std::optional(LampColor::Black));
        // So is a greeting whose seed is still to come.
        const ReplyParser::Result greeting = parse(junk(10000) + "PJLINK 1 498e", {});
        QCOMPARE(parse(greeting.buffer + "4a67\r", QStringLiteral("JBMIAProjectorLink")).answers,
                 QList<QByteArray>{JbmiaAnswer});
        // Short unrecognised text is kept whole.
        QCOMPARE(parse(junk(ReplyParser::MaxBuffer), {}).buffer.size(), ReplyParser::MaxBuffer);
    }

    // The glue on a panel: every change of a buffer runs that slot's parser.
    void panelFollowsReplies()
    {
        FakeSettingsStore settings;
        for (int slot = 0; slot < Slots::Count; ++slot)
            settings.passwords[slot] = QStringLiteral("pw%1").arg(slot);
        // F3 gets lanternix, so its answer equals the one splitGreetingAnsweredOnce expects.
        settings.passwords[10] = QStringLiteral("lanternix");
        SettingsStore::install(&settings);
        PanelState state;
        RecordingLinks links;
        // The lambda gets the changed slot, so only that slot's buffer is parsed and only its link
        // gets writes.
        connect(&state, &PanelState::listenFieldChanged, this,
                [&](int slot) { runReplyParser(state, links, slot); });
        QSignalSpy nowAll(&state, &PanelState::nowAllChanged);

        const int f3 = Slots::indexOf(QStringLiteral("F3"));
        QCOMPARE(f3, 10);
        // Greeting in three arrivals, then the ERST reply: one flush and one answer, on F3 only.
        for (const QByteArray &chunk : {QByteArray("PJLINK"), QByteArray(" 1 498e4"), QByteArray("a67\r"),
                                       QByteArray("%1ERST=000000\r")})
            state.appendListenField(f3, chunk);
        // One flush, then the answer, both on F3 and nowhere else.
        QCOMPARE(links.calls, (QList<QPair<int, QByteArray>>{
                                  {f3, {}}, {f3, "fd50203937fd42a3b095f63069f2f91d%1ERST ?\r"}}));
        // The ERST reply is not recognised, so it stays in the buffer.
        QCOMPARE(state.listenField(f3), QByteArray("%1ERST=000000\r"));

        state.appendListenField(f3, "%1AV");
        // A cut reply changes nothing; the lamp stays Grey until the rest arrives.
        QCOMPARE(state.lamp(f3), LampColor::Grey);
        state.appendListenField(f3, "MT=30\r");
        QCOMPARE(state.lamp(f3), LampColor::Yellow);
        QCOMPARE(state.now(f3), QStringLiteral("1"));
        // Position 10 of nowAll, F3's index, is '1'; each position follows one slot's shutter
        // state.
        QCOMPARE(state.nowAll(), QStringLiteral("000000000010000000000000"));
        QCOMPARE(state.listenField(f3), QByteArray());

        state.appendListenField(f3, "%1POWR=ERR4\r");
        QCOMPARE(state.lamp(f3), LampColor::Red);
        QCOMPARE(state.now(f3), QStringLiteral("1")); // power error keeps the last shutter state

        // The first arrival carries a shutter reply and an input together; the shutter reply drops
        // the input, so the second arrival is what sets D3.
        state.appendListenField(23, "%1AVMT=30\r%1INPT=33\r");
        state.appendListenField(23, "%1INPT=33\r");
        QCOMPARE(state.signalCode(23), QStringLiteral("D3"));
        QCOMPARE(state.nowAll(), QStringLiteral("000000000010000000000001"));

        state.appendListenField(f3, "%1AVMT=31\r");
        QCOMPARE(state.lamp(f3), LampColor::Black);
        QCOMPARE(state.nowAll(), QStringLiteral("000000000000000000000001"));
        // Three changes: F3 opened, slot 23 opened, F3 closed. The power error changed no shutter
        // state.
        QCOMPARE(nowAll.count(), 3);
        QCOMPARE(links.calls.size(), 2); // nothing but the one answer was ever sent
        for (int slot = 0; slot < Slots::Count; ++slot)
            if (slot != f3 && slot != 23)
                QCOMPARE(state.lamp(slot), LampColor::Grey);
        // Removes the installed store before settings goes out of scope.
        SettingsStore::install(nullptr);
    }
};

// Runs with a QCoreApplication; nothing here creates widgets.
QTEST_GUILESS_MAIN(TestReplyParser)
#include "tst_replyparser.moc"
