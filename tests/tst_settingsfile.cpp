/*
 * Tests SettingsFile, which stores SettingsData as a byte stream of 106 items in a fixed order.
 * Items 0 to 71 are the addresses, passwords and names, 24 of each, items 72 to 95 are one flag
 * byte per slot, and the last 10 are captions. Every text item is one length byte followed by
 * UTF-8. decode takes the bytes and a set of defaults, and returns the data together with how many
 * items it read. Tests also save to a folder chosen with Documents::setFolderOverride, which each
 * test resets at its end.
 */
#include "FileMode.h"
#include "common/Documents.h"
#include "files/SettingsFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

class TestSettingsFile : public QObject
{
    Q_OBJECT

private:
    // Changes the defaults in ways that move the byte layout: multi-byte and full-width text, a
    // longer address, an emptied password and two set flags. Against the 811-byte default file,
    // the changes add +7, +10, +2, −9 and +12 bytes, so the sample encodes to 833 bytes.
    static SettingsData sample()
    {
        SettingsData d = SettingsData::factoryDefaults();
        d.name[0] = QStringLiteral("東京投影"); // four kanji: 12 bytes
        d.name[23] = QStringLiteral("ＰＪ－２４");
        d.password[5].clear();
        d.enabled[0] = true;
        d.enabled[23] = true;
        d.address[9] = QStringLiteral("not an address");
        d.caption[9] = QStringLiteral("全開　ステージ");
        return d;
    }

private slots:
    void factoryDefaultsAreTheDesignValues()
    {
        const SettingsData d = SettingsData::factoryDefaults();
        QCOMPARE(d.address[0], QStringLiteral("192.168.0.11"));
        QCOMPARE(d.address[7], QStringLiteral("192.168.0.18"));
        QCOMPARE(d.address[8], QStringLiteral("192.168.0.21"));
        QCOMPARE(d.address[23], QStringLiteral("192.168.0.38"));
        QCOMPARE(d.name[0], QStringLiteral("PJ-01"));
        QCOMPARE(d.name[23], QStringLiteral("PJ-24"));
        QCOMPARE(d.password[12], QStringLiteral("lanternix"));
        QCOMPARE(d.caption[0], QStringLiteral("Custum 1"));
        QCOMPARE(d.caption[9], QStringLiteral("Custum 10"));
        for (bool on : d.enabled)
            QVERIFY(!on);
    }

    void factoryFileIsByteExact()
    {
        // The layout of the default file follows from the default lengths. The addresses take 24 ×
        // 13 = 312 bytes, so the passwords start at 312, and 24 × 10 = 240 more puts the names at
        // 552. The names take 24 × 6 = 144, so the flags start at 696, and the captions start at
        // 720. Nine captions of 9 bytes put the tenth at 801, giving 811 in all.
        const QByteArray bytes = SettingsFile::encode(SettingsData::factoryDefaults());
        QCOMPARE(bytes.size(), 811);
        // A digest of the whole stream pins every byte, including the ones the offset checks below
        // do not look at.
        QCOMPARE(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex(),
                 QByteArray("4740f79160732bbab72baf79beb5a8f3"));
        QCOMPARE(int(bytes[0]), 12);
        QCOMPARE(bytes.mid(312, 10), QByteArray("\x09lanternix"));
        QCOMPARE(bytes.mid(552, 6), QByteArray("\x05PJ-01"));
        QCOMPARE(bytes.mid(696, 24), QByteArray(24, '\0'));
        QCOMPARE(bytes.mid(801), QByteArray("\x09" "Custum 10"));
    }

    void multiByteTextsAndFlagsRoundTrip()
    {
        const SettingsData d = sample();
        QByteArray bytes = SettingsFile::encode(d);
        // The four-kanji name of S1 is its length byte 12 and 12 UTF-8 bytes.
        // One address is 2 bytes longer, one password 9 bytes shorter than the defaults.
        const qsizetype nameS1 = 312 + 2 + 240 - 9;
        QCOMPARE(int(bytes[nameS1]), 12);
        QCOMPARE(bytes.mid(nameS1 + 1, 12), QStringLiteral("東京投影").toUtf8());

        // The trailing bytes show that decode stops after item 106 and still reports the file as
        // complete.
        const QByteArray withJunk = bytes + QByteArray("trailing junk\x01\x02", 15);
        const SettingsFile::Decoded back =
            SettingsFile::decode(withJunk, SettingsData::factoryDefaults());
        QVERIFY(back.complete());
        QCOMPARE(back.data, d);
        QCOMPARE(SettingsFile::encode(back.data), bytes);
    }

    void emptyStringsFile()
    {
        // 82 empty strings and 24 unticked flags.
        const SettingsFile::Decoded d =
            SettingsFile::decode(QByteArray(106, '\0'), SettingsData::factoryDefaults());
        QVERIFY(d.complete());
        QCOMPARE(d.data.address[0], QString());
        QCOMPARE(d.data.caption[9], QString());
        QVERIFY(!d.data.enabled[3]);
    }

    // A cut at 5 falls inside the first address, which needs 13 bytes, so no item is read. A cut
    // at 13 gives exactly one item. Cutting one byte short of the full file leaves the last
    // caption incomplete, so 105 items are read. A row with −1 skips the count check.
    void truncatedFileKeepsWhatItHolds_data()
    {
        QTest::addColumn<int>("cut");
        QTest::addColumn<int>("itemsRead");
        const QByteArray full = SettingsFile::encode(sample());
        QTest::newRow("empty") << 0 << 0;
        QTest::newRow("inside first address") << 5 << 0;
        QTest::newRow("after first address") << 13 << 1;
        QTest::newRow("inside the flags") << 720 - 36 + 3 << -1;
        QTest::newRow("one byte short") << int(full.size() - 1) << 105;
    }

    void truncatedFileKeepsWhatItHolds()
    {
        QFETCH(int, cut);
        QFETCH(int, itemsRead);
        const SettingsData full = sample();
        const QByteArray bytes = SettingsFile::encode(full);
        const SettingsData defaults = SettingsData::factoryDefaults();
        const SettingsFile::Decoded d = SettingsFile::decode(bytes.left(cut), defaults);
        QVERIFY(!d.complete());
        if (itemsRead >= 0)
            QCOMPARE(d.itemsRead, itemsRead);
        // Items read hold the file's values, the others the defaults: re-encoding the
        // mixture must give the file's bytes for the items read.
        const QByteArray mixed = SettingsFile::encode(d.data);
        qsizetype pos = 0;
        int item = 0;
        // Walk the items the decoder took and compare them byte for byte.
        while (item < d.itemsRead) {
            const bool flag = item >= 72 && item < 96;
            // Flags take one byte. Any other item takes its length byte plus that many bytes, read
            // from the original stream so that both streams are walked in step.
            const qsizetype len = flag ? 1 : 1 + static_cast<unsigned char>(bytes[pos]);
            QCOMPARE(mixed.mid(pos, len), bytes.mid(pos, len));
            pos += len;
            ++item;
        }
        // When decoding stopped before item 96, no caption was read, so every caption must still
        // be the default.
        if (d.itemsRead < 96)
            QCOMPARE(d.data.caption, defaults.caption);
    }

    void flagBytesOtherThanZeroReadAsTicked()
    {
        QByteArray bytes = SettingsFile::encode(SettingsData::factoryDefaults());
        // Offsets 696 and 719 are the first and last flag bytes of the default file. Decoding
        // treats any non-zero byte as set, and encoding writes it back as 1.
        bytes[696] = 2;
        bytes[719] = char(0xFF);
        const SettingsFile::Decoded d = SettingsFile::decode(bytes, SettingsData::factoryDefaults());
        QVERIFY(d.data.enabled[0]);
        QVERIFY(d.data.enabled[23]);
        const QByteArray saved = SettingsFile::encode(d.data);
        QCOMPARE(int(saved[696]), 1);
        QCOMPARE(int(saved[719]), 1);
    }

    void overlongTextIsCutOnACharacterBoundary()
    {
        SettingsData d = SettingsData::factoryDefaults();
        // 100 three-byte characters = 300 bytes: must not wrap the length byte.
        d.caption[0] = QString(100, QChar(0x3042));
        // 254 one-byte letters plus a 3-byte kana make 257 bytes. Keeping the kana would need 257
        // bytes, over the 255 limit, and half a character is not kept, so only the 254 letters
        // survive.
        d.name[0] = QString(254, u'a') + QStringLiteral("あ"); // 257 bytes, cut before the kana
        const QByteArray bytes = SettingsFile::encode(d);
        const SettingsFile::Decoded back = SettingsFile::decode(bytes, SettingsData::factoryDefaults());
        QVERIFY(back.complete());
        QCOMPARE(back.data.caption[0], QString(85, QChar(0x3042)));
        QCOMPARE(back.data.name[0], QString(254, u'a'));
        QCOMPARE(back.data.caption[1], QStringLiteral("Custum 2"));
        QCOMPARE(back.data.caption[9], QStringLiteral("Custum 10"));
        QCOMPARE(back.data.address, d.address);
    }

    void noFolderNoFileAndNothingInTheWorkingDirectory()
    {
        QTemporaryDir dir;
        // A plain file used as a parent folder makes the settings folder impossible to create.
        // Setting the working directory to the temporary folder shows that save does not fall back
        // to a relative path there.
        QFile blocker(dir.filePath(QStringLiteral("not-a-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Documents::setFolderOverride(blocker.fileName() + QStringLiteral("/Documents"));
        QVERIFY(QDir::setCurrent(dir.path()));
        QString error;
        QVERIFY(!SettingsFile::save(SettingsData::factoryDefaults(), &error));
        QVERIFY(!error.isEmpty());
        // The path still says where the file would have gone, for the message.
        QCOMPARE(SettingsFile::path(), blocker.fileName() + QStringLiteral("/Documents/VantrellSetting.pref"));
        QVERIFY(!QFile::exists(dir.filePath(SettingsFile::FileName)));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("Documents"))));
        Documents::setFolderOverride({});
    }

    void onlyItsOwnerMayReadIt_data()
    {
        QTest::addColumn<int>("before"); // the mode of the file already there; -1: none
        QTest::newRow("first save") << -1;
        QTest::newRow("rewrite of a 0644 file") << 0644;
        QTest::newRow("rewrite of a 0666 file") << 0666;
    }

    void onlyItsOwnerMayReadIt()
    {
        QFETCH(int, before);
        QTemporaryDir dir;
        Documents::setFolderOverride(dir.filePath(QStringLiteral("Documents")));
        // With a umask of 0, a write that kept or reused the old permission bits would leave 0644
        // or 0666 in place. The only way to reach 0600 is for save to set the mode itself.
        const mode_t oldMask = ::umask(0); // nothing masks the bits of a careless rewrite
        if (before >= 0) {
            QVERIFY(SettingsFile::save(SettingsData::factoryDefaults()));
            QCOMPARE(::chmod(QFile::encodeName(SettingsFile::path()).constData(), mode_t(before)), 0);
            QCOMPARE(fileMode(SettingsFile::path()), before);
        }
        const bool saved = SettingsFile::save(sample());
        ::umask(oldMask);
        QVERIFY(saved);
        QCOMPARE(fileMode(SettingsFile::path()), 0600);
        QFile file(SettingsFile::path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The sample is read back whole, so the change of mode leaves the byte format as it was.
        QCOMPARE(file.readAll(), SettingsFile::encode(sample())); // the format is unchanged
        Documents::setFolderOverride({});
    }

    void aLeadingByteOrderMarkIsKept_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("before a password") << QStringLiteral("\uFEFFlanternix");
        QTest::newRow("alone") << QStringLiteral("\uFEFF");
        // Rows put the mark first, alone, twice, or in the middle of a text. The round trip
        // through a saved file must keep every one of them, so decoding does not strip a leading
        // mark.
        QTest::newRow("two of them") << QStringLiteral("\uFEFF\uFEFF投影");
        QTest::newRow("inside") << QStringLiteral("PJ\uFEFF-01");
    }

    void aLeadingByteOrderMarkIsKept()
    {
        QFETCH(QString, text);
        QTemporaryDir dir;
        Documents::setFolderOverride(dir.path());
        SettingsData d = SettingsData::factoryDefaults();
        // A mark in address 0 sits right after the first length byte, where a reader that skips a
        // file-level mark would lose it.
        d.address[0] = text; // the very first bytes of the file
        d.password[7] = text;
        d.name[12] = text;
        d.caption[9] = text;
        QVERIFY(SettingsFile::save(d));
        QFile file(SettingsFile::path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const SettingsFile::Decoded back = SettingsFile::decode(file.readAll(), SettingsData::factoryDefaults());
        QVERIFY(back.complete());
        QCOMPARE(back.data.password[7], text);
        QCOMPARE(back.data, d);
        Documents::setFolderOverride({});
    }

    void saveReplacesTheFileWhole()
    {
        QTemporaryDir dir;
        // The nested folder does not exist yet, so the first save has to create the whole path.
        Documents::setFolderOverride(dir.filePath(QStringLiteral("Documents/nested")));
        QVERIFY(SettingsFile::save(sample()));
        QFile file(SettingsFile::path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), SettingsFile::encode(sample()));
        file.close();
        QVERIFY(SettingsFile::save(SettingsData::factoryDefaults()));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The default data encodes 22 bytes shorter than the sample. A size of exactly 811 shows
        // that the second save replaced the file instead of writing over its start and leaving the
        // old tail.
        QCOMPARE(file.size(), 811);
        Documents::setFolderOverride({});
    }
};

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settingsfile.moc"
