#pragma once

#include "state/LampColor.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

// Reads one slot's receive buffer and says what it means. No sockets, no panel: text in,
// effects out. The caller applies the effects in the order of the fields below.
namespace ReplyParser {

inline const QByteArray Greeting = QByteArrayLiteral("PJLINK 1 ");
inline const QByteArray OpenGreeting = QByteArrayLiteral("PJLINK 0");
inline constexpr qsizetype SeedLength = 8;

// A buffer longer than this holds nothing we will ever recognise (PJLink lines are at most
// 136 bytes), so only its last KeptTail bytes are kept: enough for a reply still arriving.
inline constexpr qsizetype MaxBuffer = 4096;
inline constexpr qsizetype KeptTail = 512;

struct Result
{
    // Authentication answers to write, in order; one per complete greeting.
    QList<QByteArray> answers;
    std::optional<LampColor> lamp;
    std::optional<QString> now;        // "1" or "0"
    std::optional<QString> signalCode; // "A1" .. "XX"
    QByteArray buffer;                 // the buffer as the run leaves it
    // The projector has greeted: a greeting was answered, or one without password is there.
    bool greeted = false;

    bool operator==(const Result &) const = default;
};

// One run over the buffer. Running it again over result.buffer has no effect.
Result parse(const QByteArray &buffer, const QString &password);

// The first complete greeting: where it starts and its seed. Nothing while the seed is still
// short of its 8 bytes; an empty seed for a greeting line cut short by a CR (not answered).
struct FoundGreeting
{
    qsizetype at = -1;
    QByteArray seed;
    qsizetype end = 0; // one past the seed, and past a CR right after it
};
std::optional<FoundGreeting> findGreeting(const QByteArray &buffer);

// The input code a reply stands for, first row of the table that occurs; nothing when none.
std::optional<QString> inputCode(const QByteArray &buffer);

} // namespace ReplyParser
