#include "menubar/ControlMenu.h"

#include "commands/InputCommands.h"
#include "common/Inputs.h"
#include "common/Shutdown.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>

namespace {

using Kind = ControlMenu::Kind;

// The input items have no caption of their own: theirs comes from the table of inputs.
const std::vector<ControlMenu::Entry> g_entries = {
    {"FileMenu", "", "ファイル", Kind::Menu},
    {"FileQuit", "FileMenu", "終了", Kind::Quit},

    {"入力切替Menu", "", "入力切替", Kind::Menu},
    {"RGB1menu", "入力切替Menu", nullptr, Kind::Item},
    {"RGB2menu", "入力切替Menu", nullptr, Kind::Item},
    {"UntitledSeparator", "入力切替Menu", "-", Kind::Separator},
    {"digital1menu", "入力切替Menu", nullptr, Kind::Item},
    {"digital2menu", "入力切替Menu", nullptr, Kind::Item},
    {"digital3menu", "入力切替Menu", nullptr, Kind::Item},
    {"digital4menu", "入力切替Menu", nullptr, Kind::Item},
    {"UntitledSeparator0", "入力切替Menu", "-", Kind::Separator},

    {"入力切替forSHUTTEROPENPJ", "入力切替Menu", "for SHUTTER OPEN PJ", Kind::Submenu},
    {"forSHUTTEROPENPJRGB1", "入力切替forSHUTTEROPENPJ", nullptr, Kind::Item},
    {"forSHUTTEROPENPJRGB2", "入力切替forSHUTTEROPENPJ", nullptr, Kind::Item},
    {"UntitledSeparator1", "入力切替forSHUTTEROPENPJ", "-", Kind::Separator},
    {"forSHUTTEROPENPJDIGITAL1DVID", "入力切替forSHUTTEROPENPJ", nullptr, Kind::Item},
    {"forSHUTTEROPENPJDIGITAL2HDMI", "入力切替forSHUTTEROPENPJ", nullptr, Kind::Item},
    {"forSHUTTEROPENPJDIGITAL3", "入力切替forSHUTTEROPENPJ", nullptr, Kind::Item},
    {"forSHUTTEROPENPJDIGITAL4", "入力切替forSHUTTEROPENPJ", nullptr, Kind::Item},
    {"UntitledSeparator2", "入力切替Menu", "-", Kind::Separator},

    {"入力切替foSHUTTERCLOSEPJ", "入力切替Menu", "for SHUTTER CLOSE PJ", Kind::Submenu},
    {"foSHUTTERCLOSEPJRGB1", "入力切替foSHUTTERCLOSEPJ", nullptr, Kind::Item},
    {"foSHUTTERCLOSEPJRGB2", "入力切替foSHUTTERCLOSEPJ", nullptr, Kind::Item},
    {"UntitledSeparator3", "入力切替foSHUTTERCLOSEPJ", "-", Kind::Separator},
    {"foSHUTTERCLOSEPJDIGITAL1DVID", "入力切替foSHUTTERCLOSEPJ", nullptr, Kind::Item},
    {"foSHUTTERCLOSEPJDIGITAL2HDMI", "入力切替foSHUTTERCLOSEPJ", nullptr, Kind::Item},
    {"foSHUTTERCLOSEPJDIGITAL3SDIorDLink", "入力切替foSHUTTERCLOSEPJ", nullptr, Kind::Item},
    {"foSHUTTERCLOSEPJDIGITAL4SDI", "入力切替foSHUTTERCLOSEPJ", nullptr, Kind::Item},

    {"powermenu", "", "電源管理", Kind::Menu},
    {"poweron", "powermenu", "電源ON", Kind::Item},
    {"poweroff", "powermenu", "電源OFF", Kind::Item},

    {"UntitledMenu3", "", "", Kind::Menu},
    {"UntitledMenu0", "", "", Kind::Menu},
};

// The caption of a row: its own, or for an input item that of its input.
QString captionOf(const ControlMenu::Entry &e)
{
    if (e.caption)
        return QString::fromUtf8(e.caption);
    for (const InputCommands::Item &item : InputCommands::Items)
        if (qstrcmp(item.name, e.name) == 0)
            return Inputs::caption(item.input);
    return {};
}

bool isCheckMarked(const QString &name)
{
    return name == u"poweron" || name == u"poweroff";
}

} // namespace

ControlMenu *ControlMenu::instance()
{
    static ControlMenu *menu = new ControlMenu;
    return menu;
}

ControlMenu::ControlMenu()
{
    for (const Entry &e : g_entries) {
        if (e.kind == Kind::Menu || e.kind == Kind::Submenu)
            continue;
        const QString name = QString::fromUtf8(e.name);
        auto *a = new QAction(this);
        a->setObjectName(name);
        if (isCheckMarked(name)) {
            // The check marks are the program's record of the last power command: a click
            // must not flip them. Qt toggles before it emits triggered, and this connection
            // is made before the dispatching one, so the mark is back before a handler runs.
            a->setCheckable(true);
            connect(a, &QAction::triggered, this, [a](bool checked) { a->setChecked(!checked); });
        }
        if (e.kind == Kind::Separator) {
            a->setSeparator(true);
        } else {
            a->setText(captionOf(e));
            connect(a, &QAction::triggered, this, [this, name] { dispatch(name); });
        }
        if (e.kind == Kind::Quit) {
            a->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
            a->setShortcutContext(Qt::ApplicationShortcut);
            a->setMenuRole(QAction::QuitRole);
        } else {
            a->setMenuRole(QAction::NoRole);
        }
        m_actions.insert(name, a);
    }
}

QAction *ControlMenu::action(const QString &itemName) const
{
    return m_actions.value(itemName, nullptr);
}

namespace {

// Alt alone would give the keyboard to the menu bar, and the arrows and Escape with it;
// those keys belong to the windows. Menus still open by mouse and by the shortcuts.
class NoAltNavigationStyle : public QProxyStyle
{
public:
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

QMenuBar *ControlMenu::createMenuBar(QWidget *parent) const
{
    // The style is set before the bar has a window: the bar decides on Alt handling then.
    auto *bar = new QMenuBar;
    auto *style = new NoAltNavigationStyle;
    style->setParent(bar);
    bar->setStyle(style);
    bar->setParent(parent);
    QHash<QString, QMenu *> menus;
    for (const Entry &e : g_entries) {
        const QString name = QString::fromUtf8(e.name);
        const QString caption = captionOf(e);
        QMenu *parentMenu = menus.value(QString::fromUtf8(e.parent), nullptr);
        switch (e.kind) {
        case Kind::Menu:
        case Kind::Submenu: {
            QMenu *m = parentMenu ? parentMenu->addMenu(caption) : bar->addMenu(caption);
            m->setObjectName(name);
            m->menuAction()->setObjectName(name);
            // A menu without caption or items stays by its name but takes no room: a
            // clickable sliver would only catch the arrow keys.
            if (caption.isEmpty())
                m->menuAction()->setVisible(false);
            menus.insert(name, m);
            break;
        }
        case Kind::Item:
        case Kind::Separator:
        case Kind::Quit:
            parentMenu->addAction(m_actions.value(name));
            break;
        }
    }
    return bar;
}

void ControlMenu::bindHandler(const QString &itemName, QObject *window,
                              std::function<bool()> handler)
{
    // Bindings of windows gone since lapse for good.
    std::erase_if(m_bindings, [](const Binding &b) { return !b.window; });
    m_bindings.push_back({itemName, window, std::move(handler)});
}

QStringList ControlMenu::boundNames() const
{
    QStringList names;
    for (const Binding &b : m_bindings)
        if (b.window)
            names << b.name;
    return names;
}

void ControlMenu::dispatch(const QString &itemName)
{
    // The latest live binding wins; bindings of a destroyed window lapse.
    for (auto it = m_bindings.rbegin(); it != m_bindings.rend(); ++it) {
        if (it->name == itemName && it->window) {
            const std::function<bool()> handler = it->handler;
            handler();
            return;
        }
    }
    if (itemName == u"FileQuit")
        Shutdown::run(0);
}
