#include "slotmenu/SlotInputMenu.h"

#include "common/Dialogs.h"
#include "common/Inputs.h"
#include "common/Slots.h"
#include "pjlink/ProjectorLinks.h"
#include "pjlink/Send.h"
#include "state/PanelState.h"

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QVariant>

namespace {

// Marks the actions this menu made, so a stray action with an integer in its data is not
// taken for an input.
constexpr char MarkerProperty[] = "slotInputMenuItem";

// Menu texts are plain text: a "&" must show as itself, not become a mnemonic.
QString menuText(const QString &text)
{
    return QString(text).replace(u'&', QStringLiteral("&&"));
}

bool validSlot(int slot)
{
    return slot >= 0 && slot < Slots::Count;
}

} // namespace

SlotInputMenu::SlotInputMenu(ProjectorLinks &links, PanelState &state, QObject *guard)
    : m_links(links)
    , m_state(state)
    , m_guard(guard ? guard : &state)
{
}

QString SlotInputMenu::submenuTitle()
{
    return QStringLiteral("入力切替");
}

QString SlotInputMenu::actionCaption(int input)
{
    if (input < 0 || input >= Inputs::Count)
        return {};
    return Inputs::actionCaption(input);
}

QString SlotInputMenu::cancelCaption()
{
    return Dialogs::CancelCaption;
}

QString SlotInputMenu::question(const QString &projectorName, int input)
{
    return projectorName + QStringLiteral("の入力を") + Inputs::caption(input)
        + QStringLiteral("に切り替えますか？");
}

int SlotInputMenu::inputOf(const QAction *action)
{
    if (!action || !action->property(MarkerProperty).toBool())
        return -1;
    const QVariant data = action->data();
    if (data.typeId() != QMetaType::Int)
        return -1;
    const int input = data.toInt();
    return input >= 0 && input < Inputs::Count ? input : -1;
}

bool SlotInputMenu::constructContextualMenu(int slot, QMenu *contextMenu) const
{
    if (!contextMenu || !validSlot(slot) || !m_links.isConnected(slot))
        return false;

    // Owned by the base menu, which the platform drops after the request.
    auto *submenu = new QMenu(menuText(submenuTitle()), contextMenu);
    for (int i = 0; i < Inputs::Count; ++i) {
        QAction *item = submenu->addAction(menuText(Inputs::caption(i)));
        item->setData(i);
        item->setProperty(MarkerProperty, true);
    }
    // Last, so the base menu gets the whole submenu or nothing of it.
    contextMenu->addMenu(submenu);
    return false;
}

bool SlotInputMenu::contextualMenuAction(int slot, const QString &projectorName, QAction *chosen,
                                         QWidget *dialogParent)
{
    if (!chosen || !validSlot(slot))
        return false;

    // A stale reply would be misread after the switch; clear the way before asking.
    PJLink::clearWay(m_state, m_links, slot);

    const int input = inputOf(chosen);
    if (input < 0)
        return false;

    // The dialog spins its own event loop: the panel may be closed and freed meanwhile, this
    // object with it. Only locals are used once it returns, and only while the guard lives.
    const QPointer<QObject> guard = m_guard;
    ProjectorLinks *links = &m_links;

    const bool confirmed = Dialogs::confirm(dialogParent, question(projectorName, input),
                                            actionCaption(input), cancelCaption());
    // Whatever connection the slot is on now: one made during the question has greeted
    // before it counts as connected, so the command never goes ahead of a password answer.
    if (!confirmed || !guard || !links->isConnected(slot))
        return false;

    links->write(slot, PJLink::commandLine(Inputs::command(input)));
    return false;
}
