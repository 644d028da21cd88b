#include "common/Dialogs.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {
Dialogs::Handler g_handler;
}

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
    // No parent: the box must survive its caller's window closing during exec().
    QMessageBox box(QMessageBox::NoIcon, parent ? parent->windowTitle() : QString(), text,
                    QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

bool confirm(QWidget *parent, const QString &text, const QString &actionCaption,
             const QString &cancelCaption)
{
    if (g_handler)
        return g_handler({Request::Kind::Confirm, text, actionCaption, cancelCaption});

    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Warning,
                                                parent ? parent->windowTitle() : QString(), text);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setTextFormat(Qt::PlainText);
    // Plain QPushButtons: a "&" in a caption must stay a "&", not become a shortcut.
    auto *action = new QPushButton;
    action->setText(QString(actionCaption).replace(u'&', QStringLiteral("&&")));
    auto *cancel = new QPushButton;
    cancel->setText(QString(cancelCaption).replace(u'&', QStringLiteral("&&")));
    box->addButton(action, QMessageBox::AcceptRole);
    box->addButton(cancel, QMessageBox::RejectRole);
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    box->exec();
    if (!box)
        return false;
    const bool accepted = box->clickedButton() == action;
    delete box;
    return accepted;
}

} // namespace Dialogs
