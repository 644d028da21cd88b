#include "pjlink/ReplyParser.h"

#include "pjlink/Digest.h"

#include <array>

namespace ReplyParser {

namespace {

struct ShutterRow
{
    const char *reply;
    LampColor lamp;
    const char *now; // null: left as it is
};

// Tested in this order; the first that occurs wins.
constexpr std::array<ShutterRow, 3> ShutterRows{{
    {"%1AVMT=30", LampColor::Yellow, "1"},
    {"%1AVMT=31", LampColor::Black, "0"},
    {"%1POWR=ERR", LampColor::Red, nullptr},
}};

struct InputRow
{
    const char *reply;
    const char *code;
};

constexpr std::array<InputRow, 8> InputRows{{
    {"%1INPT=11", "A1"},
    {"%1INPT=12", "A2"},
    {"%1INPT=21", "V1"},
    {"%1INPT=31", "D1"},
    {"%1INPT=32", "D2"},
    {"%1INPT=33", "D3"},
    {"%1INPT=34", "D4"},
    {"%1INPT=ERR", "XX"},
}};

} // namespace

std::optional<FoundGreeting> findGreeting(const QByteArray &buffer)
{
    // When the first greeting is short of its seed, any later one starts inside it.
    const qsizetype at = buffer.indexOf(Greeting);
    if (at < 0)
        return std::nullopt;
    const qsizetype seedAt = at + Greeting.size();
    if (buffer.size() - seedAt < SeedLength)
        return std::nullopt;
    FoundGreeting found;
    found.at = at;
    found.seed = buffer.mid(seedAt, SeedLength);
    found.end = seedAt + SeedLength;
    // A line that ends before its seed is no greeting to answer: drop it up to its CR, so
    // that the reply after it is not taken for the rest of a seed.
    if (const qsizetype cr = found.seed.indexOf('\r'); cr >= 0) {
        found.seed.clear();
        found.end = seedAt + cr + 1;
        return found;
    }
    if (found.end < buffer.size() && buffer.at(found.end) == '\r')
        ++found.end;
    return found;
}

std::optional<QString> inputCode(const QByteArray &buffer)
{
    for (const InputRow &row : InputRows)
        if (buffer.contains(row.reply))
            return QString::fromLatin1(row.code);
    return std::nullopt;
}

Result parse(const QByteArray &buffer, const QString &password)
{
    Result result;
    result.buffer = buffer;

    // Each greeting is answered once, then taken out so that later arrivals do not answer it
    // again. A CR stands where it stood: the bytes on either side must not join into a reply
    // (or a greeting) that was never sent.
    while (const auto greeting = findGreeting(result.buffer)) {
        if (!greeting->seed.isEmpty())
            result.answers.append(PJLink::authenticationAnswer(greeting->seed, password));
        const bool joins = greeting->at > 0 && result.buffer.at(greeting->at - 1) != '\r';
        result.buffer.replace(greeting->at, greeting->end - greeting->at,
                              joins ? QByteArrayView("\r") : QByteArrayView());
    }
    // A projector without a password greets like this and wants no answer.
    result.greeted = !result.answers.isEmpty() || result.buffer.contains(OpenGreeting);

    for (const ShutterRow &row : ShutterRows) {
        if (result.buffer.contains(row.reply)) {
            result.lamp = row.lamp;
            if (row.now)
                result.now = QString::fromLatin1(row.now);
            result.buffer.clear();
            return result;
        }
    }

    if (const auto code = inputCode(result.buffer)) {
        result.signalCode = *code;
        result.buffer.clear();
        return result;
    }

    if (result.buffer.size() > MaxBuffer)
        result.buffer = result.buffer.right(KeptTail);
    return result;
}

} // namespace ReplyParser
