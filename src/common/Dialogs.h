#pragma once

#include <QString>
#include <functional>

class QWidget;

// Every modal dialog of the program goes through here, so tests can answer them.
namespace Dialogs {

struct Request
{
    enum class Kind { Message, Confirm };
    Kind kind = Kind::Message;
    QString text;
    QString actionCaption; // Confirm only
    QString cancelCaption; // Confirm only
};

// The cancel button of every caution dialog.
inline const QString CancelCaption = QStringLiteral("\u3000キャンセル\u3000");

// A plain message with one OK button.
void message(QWidget *parent, const QString &text);

// A caution dialog; true when the operator pressed the action button.
bool confirm(QWidget *parent, const QString &text, const QString &actionCaption,
             const QString &cancelCaption);

// Tests: answer dialogs instead of showing them (return value = pressed the action button).
// An empty handler restores the real dialogs.
using Handler = std::function<bool(const Request &)>;
void setHandler(Handler handler);

} // namespace Dialogs
