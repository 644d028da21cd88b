#include "common/Dialogs.h"

#include <QMessageBox>
#include <QPointer>
#include <QPushButton>

namespace {

Dialogs::Handler g_handler;

// Shown over the window that asks without belonging to it: that window may close meanwhile.
void placeOver(QMessageBox &box, QWidget *parent)
{
    if (!parent || !parent->isVisible())
        return;
    box.adjustSize();
    box.move(parent->frameGeometry().center() - QPoint(box.width() / 2, box.height() / 2));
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
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok);
    box.setTextFormat(Qt::PlainText);
    placeOver(box, parent);
    box.exec();
}

bool confirm(QWidget *parent, const QString &text, const QString &actionCaption,
             const QString &cancelCaption)
{
    if (g_handler)
        return g_handler({Request::Kind::Confirm, text, actionCaption, cancelCaption});

    // No title: the question says it all.
    QPointer<QMessageBox> box = new QMessageBox(QMessageBox::Warning, QString(), text);
    box->setAttribute(Qt::WA_DeleteOnClose, false);
    box->setTextFormat(Qt::PlainText);
    // Plain QPushButtons: a "&" in a caption must stay a "&", not become a shortcut.
    auto *action = new QPushButton;
    action->setText(QString(actionCaption).replace(u'&', QStringLiteral("&&")));
    auto *cancel = new QPushButton;
    cancel->setText(QString(cancelCaption).replace(u'&', QStringLiteral("&&")));
    box->addButton(action, QMessageBox::AcceptRole);
    box->addButton(cancel, QMessageBox::RejectRole);
    // Return must not switch off every projector by accident.
    box->setDefaultButton(cancel);
    box->setEscapeButton(cancel);
    placeOver(*box, parent);
    box->exec();
    if (!box)
        return false;
    const bool accepted = box->clickedButton() == action;
    delete box;
    return accepted;
}

} // namespace Dialogs
