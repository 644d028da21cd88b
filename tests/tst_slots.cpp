/*
 * Checks slot codes at the row edges (0 is S1, 7 is S8, 8 is F1, 23 is C8), that indexOf gives
 * back every slot's index from its code, and that an unknown code gives -1.
 */
#include "common/Slots.h"

#include <QtTest>

class TestSlots : public QObject
{
    Q_OBJECT
private slots:
    void codesFollowSlotOrder()
    {
        QCOMPARE(Slots::code(0), QStringLiteral("S1"));
        QCOMPARE(Slots::code(7), QStringLiteral("S8"));
        QCOMPARE(Slots::code(8), QStringLiteral("F1"));
        QCOMPARE(Slots::code(23), QStringLiteral("C8"));
        for (int i = 0; i < Slots::Count; ++i)
            QCOMPARE(Slots::indexOf(Slots::code(i)), i);
        QCOMPARE(Slots::indexOf(QStringLiteral("X1")), -1);
    }
};

QTEST_GUILESS_MAIN(TestSlots)
#include "tst_slots.moc"
