// One slot's receive buffer, fed the way the connections feed it: bytes arrive in chunks and
// each change of the buffer runs the parser; the poll empties the buffer.
//
// Input: one byte choosing the password, then chunks, each a length byte (0..254) and that
// many bytes; a length byte of 255 is a poll tick instead.
#include "FuzzCheck.h"
#include "pjlink/Digest.h"
#include "pjlink/ReplyParser.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

using namespace ReplyParser;

namespace {

constexpr std::uint8_t TickMarker = 255;

const std::array<QString, 3> Passwords{QString(), QStringLiteral("lanternix"),
                                       QString::fromUtf8("パスワード")};

const QByteArray AnswerTail = "%1ERST ?\r";

struct Reply
{
    const char *text;
    std::optional<LampColor> lamp;
    const char *now;
    const char *signalCode;
};

// The reply behind each effect the parser can report.
const std::array<Reply, 11> Replies{{
    {"%1AVMT=30", LampColor::Yellow, "1", nullptr},
    {"%1AVMT=31", LampColor::Black, "0", nullptr},
    {"%1POWR=ERR", LampColor::Red, nullptr, nullptr},
    {"%1INPT=11", std::nullopt, nullptr, "A1"},
    {"%1INPT=12", std::nullopt, nullptr, "A2"},
    {"%1INPT=21", std::nullopt, nullptr, "V1"},
    {"%1INPT=31", std::nullopt, nullptr, "D1"},
    {"%1INPT=32", std::nullopt, nullptr, "D2"},
    {"%1INPT=33", std::nullopt, nullptr, "D3"},
    {"%1INPT=34", std::nullopt, nullptr, "D4"},
    {"%1INPT=ERR", std::nullopt, nullptr, "XX"},
}};

bool isAnswerLine(const QByteArray &line)
{
    if (line.size() != 32 + AnswerTail.size() || !line.endsWith(AnswerTail))
        return false;
    for (qsizetype i = 0; i < 32; ++i) {
        const char c = line.at(i);
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    }
    return true;
}

// Digest of every whole greeting in the received bytes (seed of 8 bytes, no CR in it), with
// how often it arrived.
QHash<QByteArray, int> greetingDigests(const QByteArray &received, const QString &password)
{
    QHash<QByteArray, int> digests;
    for (qsizetype at = received.indexOf(Greeting); at >= 0; at = received.indexOf(Greeting, at + 1)) {
        const QByteArray seed = received.mid(at + Greeting.size(), SeedLength);
        if (seed.size() == SeedLength && !seed.contains('\r'))
            ++digests[PJLink::digestHex(seed, password)];
    }
    return digests;
}

// The received bytes with each greeting line (as it is answered, left to right) replaced by a
// CR: a reply is only one when its text stands in here.
QByteArray withoutGreetings(const QByteArray &received)
{
    QByteArray out;
    qsizetype from = 0;
    for (qsizetype at = received.indexOf(Greeting); at >= 0; at = received.indexOf(Greeting, from)) {
        const qsizetype seedAt = at + Greeting.size();
        if (received.size() - seedAt < SeedLength)
            break; // still arriving
        qsizetype end = seedAt + SeedLength;
        if (const qsizetype cr = received.indexOf('\r', seedAt); cr >= 0 && cr < end)
            end = cr + 1;
        else if (end < received.size() && received.at(end) == '\r')
            ++end;
        out += received.mid(from, at - from) + '\r';
        from = end;
    }
    return out + received.mid(from);
}

bool noEffect(const Result &r)
{
    return r.answers.isEmpty() && !r.lamp && !r.now && !r.signalCode;
}

class Slot
{
public:
    explicit Slot(const QString &password)
        : m_password(password)
    {}

    void tick()
    {
        m_buffer.clear();
        forget();
    }

    void receive(const QByteArray &chunk)
    {
        if (chunk.isEmpty())
            return; // appending nothing changes nothing, so nothing runs
        m_buffer += chunk;
        m_received += chunk;
        require(m_buffer.size() <= MaxBuffer + chunk.size(), "buffer grew past its bound before a run");
        run();
    }

private:
    void run()
    {
        const Result r = parse(m_buffer, m_password);

        require(r.buffer.size() <= MaxBuffer, "buffer left longer than MaxBuffer");
        require(r.buffer.size() <= m_buffer.size(), "a run made the buffer longer");

        for (const QByteArray &answer : r.answers) {
            require(isAnswerLine(answer), "answer is not 32 lower-case hex digits, \"%1ERST ?\" and CR");
            ++m_answered[answer.left(32)];
        }
        if (!r.answers.isEmpty()) {
            const QHash<QByteArray, int> greeted = greetingDigests(m_received, m_password);
            for (auto it = m_answered.cbegin(); it != m_answered.cend(); ++it)
                require(it.value() <= greeted.value(it.key()), "answered a greeting that was not received");
        }

        require(!(r.lamp && r.signalCode), "two effects from one run");
        if (r.lamp || r.signalCode) {
            const Reply *reply = nullptr;
            for (const Reply &candidate : Replies)
                if (r.lamp ? candidate.lamp == r.lamp
                           : r.signalCode == QString::fromLatin1(candidate.signalCode))
                    reply = &candidate;
            require(reply != nullptr, "effect that no reply stands for");
            require(r.now == (reply->now ? std::optional<QString>(QString::fromLatin1(reply->now))
                                         : std::nullopt),
                    "shutter state does not match the lamp");
            require(withoutGreetings(m_received).contains(reply->text),
                    "effect whose reply was not received (outside greetings)");
            // Acted on once: the buffer is emptied, so what came before is gone.
            require(r.buffer.isEmpty(), "buffer kept after an effect");
            forget();
        } else {
            require(!r.now, "shutter state without a lamp");
        }

        // Storing what is left runs the parser once more; that run must find nothing.
        if (r.buffer != m_buffer && !r.buffer.isEmpty()) {
            const Result again = parse(r.buffer, m_password);
            require(noEffect(again) && again.buffer == r.buffer, "a second run over what is left changes something");
        }
        m_buffer = r.buffer;
    }

    // The buffer was emptied: nothing received before can be acted on any more.
    void forget()
    {
        m_received.clear();
        m_answered.clear();
    }

    QString m_password;
    QByteArray m_buffer;
    QByteArray m_received;              // since the buffer was last emptied
    QHash<QByteArray, int> m_answered;  // digest -> answers since then
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    Slot slot(Passwords[data[0] % Passwords.size()]);
    std::size_t pos = 1;
    while (pos < size) {
        const std::uint8_t length = data[pos++];
        if (length == TickMarker) {
            slot.tick();
            continue;
        }
        const std::size_t take = std::min<std::size_t>(length, size - pos);
        slot.receive(QByteArray(reinterpret_cast<const char *>(data + pos), qsizetype(take)));
        pos += take;
    }
    return 0;
}
