/*
 * Keeps one quit action, made once as a child of the singleton, and gives each window's menu bar a
 * File menu holding that same action, so Ctrl+Q works application-wide and the quit goes through
 * Shutdown::run from any window. action finds an action by its object name among the singleton's
 * children.
 */
#include "panel/ControlMenu.h"

#include "common/Shutdown.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

ControlMenu *ControlMenu::instance()
{
    static ControlMenu *menu = new ControlMenu;
    return menu;
}

ControlMenu::ControlMenu()
{
    m_fileQuit = new QAction(QStringLiteral("終了"), this);
    m_fileQuit->setObjectName(QStringLiteral("FileQuit"));
    m_fileQuit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_fileQuit->setShortcutContext(Qt::ApplicationShortcut);
    m_fileQuit->setMenuRole(QAction::QuitRole);
    connect(m_fileQuit, &QAction::triggered, this, [] { Shutdown::run(0); });
}

QAction *ControlMenu::action(const QString &itemName) const
{
    return findChild<QAction *>(itemName);
}

QMenuBar *ControlMenu::createMenuBar(QWidget *parent) const
{
    auto *bar = new QMenuBar(parent);
    QMenu *file = bar->addMenu(QStringLiteral("ファイル"));
    file->setObjectName(QStringLiteral("FileMenu"));
    file->addAction(m_fileQuit);
    return bar;
}
