#pragma once

#include <QObject>
#include <QString>

class QAction;
class QMenuBar;
class QWidget;

// The one shared set of menu actions. Each window shows its own menu bar built from them
// (Linux has no global menu bar); an action's object name is its item name.
class ControlMenu : public QObject
{
    Q_OBJECT

public:
    static ControlMenu *instance();

    // The action of the item with that name, or null.
    QAction *action(const QString &itemName) const;

    // A new menu bar, owned by parent, showing the shared menus.
    QMenuBar *createMenuBar(QWidget *parent) const;

private:
    ControlMenu();
    QAction *m_fileQuit = nullptr;
};
