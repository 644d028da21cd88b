#include "common/Dialogs.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

Dialogs::Handler g_handler;

// Plain QPushButtons: a "&" in a caption must stay a "&", not become a shortcut.
QPushButton *plainButton(const QString &caption)
{
    auto *button = new QPushButton;
    button->setText(QString(caption).replace(u'&', QStringLiteral("&&")));
    return button;
}

// Runs the box over the window that asks (the window manager keeps it there). That window may
// be destroyed while the box waits, taking the box with it: then nothing was clicked.
// True when `accept` was clicked.
bool runBox(QMessageBox *created, const QAbstractButton *accept)
{
    const QPointer<QMessageBox> box(created);
    box->setTextFormat(Qt::PlainText);
    box->exec();
    if (!box)
        return false;
    const bool accepted = accept && box->clickedButton() == accept;
    delete box;
    return accepted;
}

} // namespace

namespace Dialogs {

void setHandler(Handler handler)
{
    g_handler = std::move(handler);
}

void message(QWidget *parent, const QString &text)
{
    if (g_handler) {
        g_handler({Request::Kind::Message, text, {}, {}});
        return;
    }
    runBox(new QMessageBox(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, parent), nullptr);
}

bool confirm(QWidget *parent, const QString &text, const QString &actionCaption,
             const QString &cancelCaption)
{
    if (g_handler)
        return g_handler({Request::Kind::Confirm, text, actionCaption, cancelCaption});

    // No title: the question says it all.
    auto *box = new QMessageBox(QMessageBox::Warning, QString(), text, QMessageBox::NoButton, parent);
    QPushButton *action = plainButton(actionCaption);
    QPushButton *cancel = plainButton(cancelCaption);
    box->addButton(action, QMessageBox::AcceptRole);
    box->addButton(cancel, QMessageBox::RejectRole);
    // Return answers the action, as such a question does; Escape and the close box cancel.
    box->setDefaultButton(action);
    box->setEscapeButton(cancel);
    return runBox(box, action);
}

} // namespace Dialogs
