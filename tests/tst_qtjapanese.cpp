// Qt's own texts speak Japanese like the rest of the interface.

#include "common/QtJapanese.h"

#include <QAction>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QtTest>
#include <memory>

// Checks that a text field's standard context menu shows Japanese labels once installQtJapanese
// has run.
class TestQtJapanese : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Whatever the desktop's language.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Must succeed before the test builds any menu.
        QVERIFY(installQtJapanese(qApp));
    }

    void textFieldMenuIsJapanese_data()
    {
        QTest::addColumn<int>("item"); // counted without the separators
        QTest::addColumn<QString>("text");
        QTest::newRow("Undo") << 0 << QStringLiteral("元に戻す(&U)");
        QTest::newRow("Redo") << 1 << QStringLiteral("やり直す(&R)");
        QTest::newRow("Cut") << 2 << QStringLiteral("切り取り(&T)");
        QTest::newRow("Copy") << 3 << QStringLiteral("コピー(&C)");
        QTest::newRow("Paste") << 4 << QStringLiteral("貼り付け(&P)");
        QTest::newRow("Delete") << 5 << QStringLiteral("削除");
        QTest::newRow("Select All") << 6 << QStringLiteral("すべてを選択");
    }

    void textFieldMenuIsJapanese()
    {
        QFETCH(int, item);
        QFETCH(QString, text);
        QLineEdit field;
        // createStandardContextMenu gives the menu to the caller, so the unique_ptr deletes it.
        const std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
        QStringList labels;
        for (const QAction *action : menu->actions())
            if (!action->isSeparator())
                labels << action->text().section(u'\t', 0, 0); // a shortcut may follow the tab
        // Seven labels are left after skipping separators; the item column indexes this list.
        QCOMPARE(labels.size(), 7);
        QCOMPARE(labels[item], text);
    }
};

// QTEST_MAIN creates a QApplication, which QLineEdit and QMenu need.
QTEST_MAIN(TestQtJapanese)
#include "tst_qtjapanese.moc"
