#pragma once

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QAction;
class QMenuBar;
class QWidget;

// The one shared set of menu actions. Each window shows its own menu bar built from them
// (Linux has no global menu bar); an action's object name is its item name.
//
// Choosing an item runs the handler bound to its name (the control panel binds them all);
// an item without a handler does nothing, except the quit item, which then quits on its own.
class ControlMenu : public QObject
{
    Q_OBJECT

public:
    enum class Kind { Menu, Submenu, Item, Separator, Quit };

    // One row of the menu tree, in display order. parent is empty for a top-level menu.
    struct Entry
    {
        const char *name;
        const char *parent;
        const char *caption; // null: an input item, captioned from the table of inputs
        Kind kind;
    };

    static ControlMenu *instance();

    // The shared action of the item, separator or quit item with that name, or null.
    // Menus and submenus are made per menu bar and have no shared action.
    QAction *action(const QString &itemName) const;

    // A new menu bar, owned by parent, showing the shared menus.
    QMenuBar *createMenuBar(QWidget *parent) const;

    // Binds the handler for an item name. The binding lapses when window is destroyed.
    // The name need not be an item of the bar. A handler's result is not used.
    void bindHandler(const QString &itemName, QObject *window, std::function<bool()> handler);

    // The names bound so far, in binding order (lapsed bindings left out).
    QStringList boundNames() const;

private:
    ControlMenu();
    void dispatch(const QString &itemName);

    struct Binding
    {
        QString name;
        QPointer<QObject> window;
        std::function<bool()> handler;
    };
    std::vector<Binding> m_bindings;
    QHash<QString, QAction *> m_actions;
};
