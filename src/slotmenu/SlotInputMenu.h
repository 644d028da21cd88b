#pragma once

#include <QPointer>
#include <QString>

class PanelState;
class ProjectorLinks;
class QAction;
class QMenu;
class QObject;
class QWidget;

// The input context menu on each projector's name label: while the slot is connected it offers
// the six inputs, and a confirmed choice switches that one projector.
//
// One object serves all 24 labels; the window's two handlers pass the slot in:
//   PJName<slot>_ConstructContextualMenu(slot, menu) -> constructContextualMenu(slot, menu)
//   PJName<slot>_ContextualMenuAction(slot, chosen)  -> contextualMenuAction(slot, label->text(), chosen, window)
//
// Lifetime: the action handler waits in a modal dialog, and the panel may be torn down while it
// waits (quitting closes it). `guard` is the QObject whose destruction ends the lives of `links`
// and `state` (normally the control panel window that owns them, and this object too). Once the
// guard is gone the handler returns without touching this object, the links or the state.
class SlotInputMenu
{
public:
    // Without a guard, the state itself serves: then the links must outlive the state.
    SlotInputMenu(ProjectorLinks &links, PanelState &state, QObject *guard = nullptr);

    // Title of the submenu.
    static QString submenuTitle();
    // Text of the dialog's action button for input 0..5: the caption with its padding.
    static QString actionCaption(int input);
    static QString cancelCaption();
    // The question: the projector's name, "の入力を", the caption and "に切り替えますか？".
    static QString question(const QString &projectorName, int input);

    // Appends the submenu of the six inputs to `contextMenu` while the slot is connected, and
    // nothing otherwise. Each input's action carries its index 0..5 as data. Always false: the
    // event is left to the platform.
    bool constructContextualMenu(int slot, QMenu *contextMenu) const;

    // The chosen input: flushes the slot, empties its receive buffer, asks (over dialogParent),
    // and on confirmation writes the input command to this slot only, provided it is connected
    // then. `projectorName` is the text of the slot's name label. Always false.
    bool contextualMenuAction(int slot, const QString &projectorName, QAction *chosen,
                              QWidget *dialogParent = nullptr);

    // The input index an action of the submenu stands for, or -1.
    static int inputOf(const QAction *action);

private:
    ProjectorLinks &m_links;
    PanelState &m_state;
    QPointer<QObject> m_guard;
};
