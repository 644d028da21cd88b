// The two questions as the operator meets them: the real message boxes, the real context menu
// of a name label, real keys and clicks, down to the bytes the loopback projectors receive.

#include "PanelRig.h"
#include "TestProjector.h"
#include "menubar/ControlMenu.h"
#include "panel/ControlWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

const HostRange Hosts{4, 1, 60};

// Steps run one after another as the event loop reaches them, each once its widget is up:
// the code under test sits in nested event loops (a menu's, a dialog's) meanwhile.
class Operator : public QObject
{
public:
    using Step = std::function<bool()>; // true once done

    explicit Operator(QList<Step> steps)
        : m_steps(std::move(steps))
    {
        connect(&m_timer, &QTimer::timeout, this, [this] {
            while (!m_steps.isEmpty() && m_steps.first()())
                m_steps.removeFirst();
            if (m_steps.isEmpty())
                m_timer.stop();
        });
        m_timer.start(20);
    }
    bool done() const { return m_steps.isEmpty(); }

private:
    QList<Step> m_steps;
    QTimer m_timer;
};

QMessageBox *openBox()
{
    return qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
}

struct BoxSeen
{
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QStringList captions;
    QString defaultCaption;
    QString escapeCaption;
    bool overPanel = false;
};

// Notes what the open box shows, then answers it with a key.
Operator::Step answerBox(BoxSeen &seen, const QWidget *panel, Qt::Key key)
{
    return [&seen, panel, key] {
        QMessageBox *box = openBox();
        if (!box || !box->isVisible())
            return false;
        seen.text = box->text();
        seen.icon = box->icon();
        seen.title = box->windowTitle();
        for (QAbstractButton *b : box->buttons())
            seen.captions << b->text();
        seen.defaultCaption = box->defaultButton() ? box->defaultButton()->text() : QString();
        seen.escapeCaption = box->escapeButton() ? box->escapeButton()->text() : QString();
        seen.overPanel = box->parentWidget() == panel;
        QTest::keyClick(box, key);
        return true;
    };
}

} // namespace

class TestE2eDialogs : public QObject
{
    Q_OBJECT

    std::unique_ptr<PanelRig> rig;

private slots:
    void init()
    {
        rig = std::make_unique<PanelRig>(Hosts);
        rig->addProjectors({0, 9, 23});
        rig->openPanel();
        QVERIFY(rig->connectAll());
        QVERIFY(rig->tick());
        Dialogs::setHandler({}); // the real boxes
        rig->clearReceived();
    }
    void cleanup() { rig.reset(); }

    // Return answers "　POWER OFF　"; Escape cancels.
    void powerOffQuestion_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("sent");
        QTest::newRow("Return") << int(Qt::Key_Return) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    }
    void powerOffQuestion()
    {
        QFETCH(int, key);
        QFETCH(bool, sent);
        BoxSeen seen;
        Operator op({answerBox(seen, &rig->window(), Qt::Key(key))});
        ControlMenu::instance()->action(QStringLiteral("poweroff"))->trigger();
        QVERIFY(op.done());

        QCOMPARE(seen.text, QStringLiteral("            電源をOFFにしますか？                 "));
        QCOMPARE(seen.icon, QMessageBox::Warning);
        QCOMPARE(seen.title, QString());
        QCOMPARE(seen.captions, (QStringList{QStringLiteral("　POWER OFF　"), QStringLiteral("　キャンセル　")}));
        QCOMPARE(seen.defaultCaption, QStringLiteral("　POWER OFF　"));
        QCOMPARE(seen.escapeCaption, QStringLiteral("　キャンセル　"));
        QVERIFY(seen.overPanel);

        for (int s : {0, 9, 23})
            QVERIFY(PanelRig::waitFor([&] { return rig->commands(s) == (sent ? "%1POWR 0\r" : ""); }));
        QCOMPARE(rig->window().countdownLabel()->isVisible(), sent);
        QCOMPARE(ControlMenu::instance()->action(QStringLiteral("poweroff"))->isChecked(), sent);
        QCOMPARE(ControlMenu::instance()->action(QStringLiteral("poweron"))->isChecked(), !sent);
    }

    // A right click on F2's name: the context menu, its submenu "入力切替", the input, then the
    // question; Return switches F2 alone, Escape nothing.
    void slotInputQuestion_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("sent");
        QTest::newRow("Return") << int(Qt::Key_Return) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    }
    void slotInputQuestion()
    {
        QFETCH(int, key);
        QFETCH(bool, sent);
        const int f2 = 9;
        QLabel *name = rig->window().nameLabel(f2);
        QCOMPARE(name->text(), QStringLiteral("PJ-10"));

        QStringList baseItems;
        QStringList inputItems;
        BoxSeen seen;
        Operator op({
            [&] { // the context menu: one submenu
                auto *base = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                if (!base || !base->isVisible())
                    return false;
                for (QAction *a : base->actions())
                    baseItems << a->text();
                base->setActiveAction(base->actions().first());
                QTest::keyClick(base, Qt::Key_Right);
                return true;
            },
            [&] { // the submenu: the six inputs; choose "D2  DIGITAL 2  HDMI"
                auto *sub = qobject_cast<QMenu *>(QApplication::activePopupWidget());
                if (!sub || !sub->isVisible() || sub->actions().size() != 6)
                    return false;
                for (QAction *a : sub->actions())
                    inputItems << a->text();
                sub->setActiveAction(sub->actions().at(3));
                QTest::keyClick(sub, Qt::Key_Return);
                return true;
            },
            answerBox(seen, &rig->window(), Qt::Key(key)),
        });
        // Through the window, as the platform delivers it: that is where a right click becomes
        // a context menu request.
        QWindow *window = rig->window().windowHandle();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QTest::mouseClick(window, Qt::RightButton, {}, name->mapTo(&rig->window(), name->rect().center()));
        QVERIFY(PanelRig::waitFor([&] { return op.done(); }));

        QCOMPARE(baseItems, QStringList{QStringLiteral("入力切替")});
        QCOMPARE(inputItems, (QStringList{"A1  RGB 1", "A2  RGB 2", "D1  DIGITAL 1  DVI-D", "D2  DIGITAL 2  HDMI",
                                          "D3  DIGITAL 3  SDI or D-Link", "D4  DIGITAL 4  SDI"}));
        QCOMPARE(seen.text, QStringLiteral("PJ-10の入力をD2  DIGITAL 2  HDMIに切り替えますか？"));
        QCOMPARE(seen.icon, QMessageBox::Warning);
        QCOMPARE(seen.captions, (QStringList{QStringLiteral("\u3000     D2  DIGITAL 2  HDMI\u3000     "),
                                             QStringLiteral("　キャンセル　")}));
        QCOMPARE(seen.defaultCaption, seen.captions.first());
        QCOMPARE(seen.escapeCaption, QStringLiteral("　キャンセル　"));
        QVERIFY(seen.overPanel);

        QVERIFY(PanelRig::waitFor([&] { return rig->commands(f2) == (sent ? "%1INPT 32\r" : ""); }));
        QVERIFY(rig->ticks(2)); // one of them asks for the input
        for (int s : {0, 23})
            QCOMPARE(rig->commands(s), QByteArray());
        QCOMPARE(rig->projector(f2)->input(), sent ? QByteArray("32") : QByteArray("31"));
        QCOMPARE(rig->window().signalLabel(f2)->text(), sent ? QStringLiteral("D2") : QStringLiteral("D1"));
    }
};

QTEST_MAIN(TestE2eDialogs)
#include "tst_e2e_dialogs.moc"
