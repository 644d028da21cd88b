/*
 * Checks the table of 18 input-switch items against a PanelState and a RecordingProjectorLinks
 * that records each slot's writes, flushes and a log. Each item's input and shutter filter go to
 * InputCommands::run. It must write the item's INPT line only to connected slots whose lamp passes
 * the filter, flush every slot once and clear each slot's listen field. Six items accept any lamp,
 * six only yellow and six only black. Inputs outside the table must produce no traffic at all.
 */
#include "RecordingProjectorLinks.h"
#include "commands/InputCommands.h"
#include "state/PanelState.h"

#include <QSet>
#include <QtTest>
#include <algorithm>

class TestInputCommands : public QObject
{
    Q_OBJECT

private slots:
    void eachItemSendsItsInputToTheRightLamps_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<int>("only"); // -1: any lamp, else the LampColor that must show

        // The lamp colour is stored as an int so one column can also hold -1 for any lamp.
        const int any = -1, open = int(LampColor::Yellow), closed = int(LampColor::Black);
        const struct { const char *item; const char *line; int only; } rows[] = {
            {"RGB1menu", "%1INPT 11\r", any},
            {"RGB2menu", "%1INPT 12\r", any},
            {"digital1menu", "%1INPT 31\r", any},
            {"digital2menu", "%1INPT 32\r", any},
            {"digital3menu", "%1INPT 33\r", any},
            {"digital4menu", "%1INPT 34\r", any},
            {"forSHUTTEROPENPJRGB1", "%1INPT 11\r", open},
            {"forSHUTTEROPENPJRGB2", "%1INPT 12\r", open},
            {"forSHUTTEROPENPJDIGITAL1DVID", "%1INPT 31\r", open},
            {"forSHUTTEROPENPJDIGITAL2HDMI", "%1INPT 32\r", open},
            {"forSHUTTEROPENPJDIGITAL3", "%1INPT 33\r", open},
            {"forSHUTTEROPENPJDIGITAL4", "%1INPT 34\r", open},
            {"foSHUTTERCLOSEPJRGB1", "%1INPT 11\r", closed},
            {"foSHUTTERCLOSEPJRGB2", "%1INPT 12\r", closed},
            {"foSHUTTERCLOSEPJDIGITAL1DVID", "%1INPT 31\r", closed},
            {"foSHUTTERCLOSEPJDIGITAL2HDMI", "%1INPT 32\r", closed},
            {"foSHUTTERCLOSEPJDIGITAL3SDIorDLink", "%1INPT 33\r", closed},
            {"foSHUTTERCLOSEPJDIGITAL4SDI", "%1INPT 34\r", closed},
        };
        for (const auto &row : rows)
            QTest::newRow(row.item) << QString::fromLatin1(row.item) << QByteArray(row.line) << row.only;
    }

    // Every combination of lamp colour and connection occurs three times, once in each row.
    void eachItemSendsItsInputToTheRightLamps()
    {
        QFETCH(QString, item);
        QFETCH(QByteArray, line);
        QFETCH(int, only);

        PanelState state;
        RecordingProjectorLinks links;
        links.watch(state);
        fillReceiveBuffers(state);
        paintLampsInTurn(state);
        // Connection alternates in blocks of four: slots 0 to 3 are connected, 4 to 7 are not, 8
        // to 11 are, and so on. Slot 5 gives 5 / 4 = 1, odd, so it is not connected.
        for (int slot = 0; slot < Slots::Count; ++slot)
            links.setConnected(slot, (slot / 4) % 2 == 0);
        // Looks the row up by name, so a missing item fails here instead of running.
        const auto row = std::find_if(InputCommands::Items.begin(), InputCommands::Items.end(),
                                      [&](const InputCommands::Item &i) { return item == QLatin1String(i.name); });
        QVERIFY(row != InputCommands::Items.end());
        InputCommands::run(state, links, row->input, row->filter);

        for (int slot = 0; slot < Slots::Count; ++slot) {
            // A slot gets the line only if it is connected and, for a filtered item, its lamp
            // shows the filter's colour.
            const bool wanted = links.isConnected(slot) && (only < 0 || int(state.lamp(slot)) == only);
            QCOMPARE(links.writes(slot), wanted ? QList<QByteArray>{line} : QList<QByteArray>{});
            // Every slot is flushed exactly once, whether or not it is connected or written to.
            QCOMPARE(links.flushes(slot), 1);
            QVERIFY(state.listenField(slot).isEmpty());
        }
        // One clear per slot, logged whatever the connection.
        QCOMPARE(links.log(QStringLiteral("clear")).size(), Slots::Count);
    }

    void theTableHasEighteenDistinctItems()
    {
        QSet<QString> names;
        for (const auto &item : InputCommands::Items)
            names.insert(QString::fromLatin1(item.name));
        // A set drops repeated names, so 18 here means no name appears twice.
        QCOMPARE(names.size(), 18);
    }

    void anInputOutsideTheTableSendsNothing()
    {
        PanelState state;
        RecordingProjectorLinks links;
        links.setAllConnected(true);
        // Inputs::Count is one past the last input and -1 is below the first. For both, the log
        // stays empty.
        InputCommands::run(state, links, Inputs::Count, InputCommands::ShutterFilter::Any);
        InputCommands::run(state, links, -1, InputCommands::ShutterFilter::Open);
        QVERIFY(links.log().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestInputCommands)
#include "tst_inputcommands.moc"
