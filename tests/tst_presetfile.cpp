/*
 * Tests the preset file's byte format and its disk handling: ten masks, each stored as one length
 * byte followed by that many bytes of UTF-8 text. The helpers in the anonymous namespace build
 * such bytes by hand, so decode cases can feed exact input. They compare the result against
 * masksOf, which starts from the default masks and replaces only the leading entries. init runs
 * before every test, pointing the documents folder at one temporary directory and deleting any
 * preset file there, so the on-disk tests begin with no file.
 */
#include "FileMode.h"
#include "common/Documents.h"
#include "files/PresetFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

// Text of a default mask: 24 '0' characters, as defaultFileIsTenClosedMasks checks byte by byte.
const QString Closed = QString(24, u'0');

// One length byte, then the text; char(size) keeps only the low eight bits, so callers pass at
// most 255 bytes. For example "0" becomes the two bytes 0x01 0x30, and 255 bytes get the length
// byte 0xFF.
QByteArray record(const QByteArray &text)
{
    return char(text.size()) + text;
}

// Records are joined with no padding and no count, so fewer than ten texts make a short file, as
// the decode rows need.
QByteArray records(const QList<QByteArray> &texts)
{
    QByteArray out;
    for (const QByteArray &t : texts)
        out += record(t);
    return out;
}

// Entries past first.size() keep their defaults, matching what decode is expected to leave in
// masks the bytes do not supply.
PresetFile::Masks masksOf(const QStringList &first)
{
    PresetFile::Masks m = PresetFile::defaultMasks();
    for (int i = 0; i < first.size(); ++i)
        m[i] = first[i];
    return m;
}

} // namespace

class TestPresetFile : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Setting the override before every test also undoes saveIntoAnUnwritableFolderFails if it
    // returns early, before it resets the override itself.
    void init()
    {
        QVERIFY(m_dir.isValid());
        Documents::setFolderOverride(m_dir.path());
        // Each test starts without a preset file, which the first checks of createLoadSaveOnDisk
        // depend on.
        QFile::remove(PresetFile::path());
    }
    void cleanupTestCase() { Documents::setFolderOverride({}); }

    void defaultFileIsTenClosedMasks()
    {
        const QByteArray bytes = PresetFile::encode(PresetFile::defaultMasks());
        // 250 bytes is ten records of 25: a length byte of 24 plus 24 '0' characters (0x30). The
        // loop below checks that layout; for example, bytes 0 and 25 are length bytes and byte 1
        // is 0x30.
        QCOMPARE(bytes.size(), 250);
        QCOMPARE(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex(),
                 QByteArray("9df69323bccf3b960617ba0cf87d162d"));
        for (int i = 0; i < bytes.size(); ++i)
            QCOMPARE(int(uchar(bytes[i])), i % 25 == 0 ? 24 : 0x30);
    }

    // Each row gives raw file bytes and the texts expected in the first masks. In the two
    // cut-short rows the incomplete record is expected to be dropped, so only the complete first
    // record replaces a default. An empty record is expected to become an empty text, not a
    // default, and lengths other than 24 (up to 255) and multi-byte UTF-8 are expected to read as
    // written.
    void decode_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expectedFirst"); // the rest stay closed masks

        // A 24-character mask: eight '1', eight '0', eight '1'.
        const QByteArray open = QByteArray(8, '1') + QByteArray(8, '0') + QByteArray(8, '1');
        QTest::newRow("empty file") << QByteArray() << QStringList();
        QTest::newRow("three records") << records({open, open, "0"})
                                       << QStringList{QString::fromLatin1(open), QString::fromLatin1(open), "0"};
        QTest::newRow("record cut short") << records({open}) + char(24) + QByteArray(10, '1')
                                          << QStringList{QString::fromLatin1(open)};
        QTest::newRow("length byte alone at the end") << records({open}) + char(24)
                                                      << QStringList{QString::fromLatin1(open)};
        QTest::newRow("empty record") << records({"", open})
                                      << QStringList{"", QString::fromLatin1(open)};
        QTest::newRow("thirty characters") << records({QByteArray(30, 'x')})
                                           << QStringList{QString(30, u'x')};
        QTest::newRow("utf-8 text") << records({"ＡＢ"}) << QStringList{QStringLiteral("ＡＢ")};
        QTest::newRow("length 255") << records({QByteArray(255, '1')})
                                    << QStringList{QString(255, u'1')};
    }
    void decode()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expectedFirst);
        // All masks are compared at once, so each row also checks that every mask it does not list
        // keeps its closed default.
        QCOMPARE(PresetFile::decode(bytes), masksOf(expectedFirst));
    }

    // Twelve records, 'a' to 'l': only the first ten are read, so masks[9] holds the tenth ('j' =
    // 'a' + 9). Encoding then writes ten records, leaving out 'k' and 'l'.
    void twelveRecordsReadAsTenAndSaveAsTen()
    {
        QList<QByteArray> texts;
        for (int i = 0; i < 12; ++i)
            texts << QByteArray(24, char('a' + i));
        const PresetFile::Masks masks = PresetFile::decode(records(texts));
        QCOMPARE(masks[9], QString(24, u'j'));
        QCOMPARE(PresetFile::encode(masks), records(texts.mid(0, 10)));
    }

    void validFileRoundTripsByteForByte()
    {
        // Lengths run from 0 to 255 and include multi-byte text; encode(decode(x)) == x means
        // decode keeps each text exactly and encode writes each one at its own length, without
        // padding to 24.
        const QByteArray bytes = records({"", QByteArray(30, 'x'), "111000111000111000111000", "ＡＢ",
                                          "0", "1", "01", "10", QByteArray(255, '1'), "z"});
        QCOMPARE(PresetFile::encode(PresetFile::decode(bytes)), bytes);
    }

    void longTextIsCutOnACharacterBoundary_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("written");
        QTest::newRow("ascii 300") << QString(300, u'1') << QString(255, u'1');
        QTest::newRow("3-byte chars") << QString(100, u'あ') << QString(85, u'あ');     // 255 bytes
        QTest::newRow("2-byte chars") << QString(128, u'é') << QString(127, u'é');      // 254 bytes
        QTest::newRow("4-byte chars") << QString::fromUtf8(QByteArray(64, 'x').replace("x", "\xF0\x9F\x98\x80"))
                                      << QString::fromUtf8(QByteArray(63, 'x').replace("x", "\xF0\x9F\x98\x80"));
    }
    void longTextIsCutOnACharacterBoundary()
    {
        QFETCH(QString, text);
        QFETCH(QString, written);
        PresetFile::Masks masks = PresetFile::defaultMasks();
        masks[0] = text;
        const QByteArray bytes = PresetFile::encode(masks);
        // The length byte must equal the UTF-8 size of the kept text.
        QCOMPARE(int(uchar(bytes[0])), written.toUtf8().size());
        const PresetFile::Masks back = PresetFile::decode(bytes);
        QCOMPARE(back[0], written);
        QCOMPARE(back[1], Closed); // the next record is still where it belongs
    }

    void createLoadSaveOnDisk()
    {
        // There is no file yet because init removed it, so load returns an empty optional, not the
        // defaults.
        QVERIFY(!PresetFile::exists());
        QVERIFY(!PresetFile::load().has_value());
        QVERIFY(PresetFile::createDefault());
        QVERIFY(PresetFile::exists());
        QCOMPARE(QFileInfo(PresetFile::path()).fileName(), QStringLiteral("VantrellValue.pref"));
        QCOMPARE(QFileInfo(PresetFile::path()).size(), 250);
        QCOMPARE(*PresetFile::load(), PresetFile::defaultMasks());

        PresetFile::Masks masks = PresetFile::defaultMasks();
        masks[2] = QStringLiteral("111111110000000011111111");
        QVERIFY(PresetFile::save(masks));
        QCOMPARE(*PresetFile::load(), masks);
        // A 24-character mask replaces a 24-byte one, so the file stays 250 bytes.
        QCOMPARE(QFileInfo(PresetFile::path()).size(), 250);
    }

    void saveIntoAnUnwritableFolderFails()
    {
        QTemporaryDir dir;
        // The override names a path that is then made a regular file, so no file can go inside it:
        // save must return false and fill error, and load must find nothing.
        Documents::setFolderOverride(dir.filePath(QStringLiteral("file-not-folder")));
        QFile blocker(dir.filePath(QStringLiteral("file-not-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QString error;
        QVERIFY(!PresetFile::save(PresetFile::defaultMasks(), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!PresetFile::load().has_value());
        Documents::setFolderOverride(m_dir.path());
    }

    void aLeadingByteOrderMarkIsKept_data()
    {
        QTest::addColumn<QString>("text");
        // U+FEFF at the start of mask 0 lands right after the file's first length byte; load must
        // return it unchanged, also when it is the whole text or appears twice.
        QTest::newRow("before a mask") << QStringLiteral("\uFEFF101010101010101010101010");
        QTest::newRow("alone") << QStringLiteral("\uFEFF");
        QTest::newRow("two of them") << QStringLiteral("\uFEFF\uFEFFx");
    }

    void aLeadingByteOrderMarkIsKept()
    {
        QFETCH(QString, text);
        PresetFile::Masks masks = PresetFile::defaultMasks();
        masks[0] = text; // the very first bytes of the file
        masks[5] = text;
        QVERIFY(PresetFile::save(masks));
        QCOMPARE(*PresetFile::load(), masks);
    }

    // Bytes that are no UTF-8 read as U+FFFD, three bytes each: a full record of them reads as
    // what a save can hold, so a load after a save gives the same masks.
    void bytesThatAreNoUtf8ReadAsTheySave()
    {
        // The first 0xFF is the length byte (255); the other 255 bytes are the text.
        const QByteArray record = '\xff' + QByteArray(255, '\xff');
        const PresetFile::Masks first = PresetFile::decode(record);
        // 85 replacement characters re-encode to 85 × 3 = 255 bytes, exactly one full record, so
        // encode has nothing to cut.
        QCOMPARE(first[0], QString(85, QChar(0xFFFD)));
        QCOMPARE(PresetFile::decode(PresetFile::encode(first)), first);
    }

    void keepsAnOrdinaryMode()
    {
        // Unlike the settings file it holds nothing secret: the umask decides.
        const mode_t mask = ::umask(022);
        // With umask 022, group and others lose write permission, so the created file is expected
        // to have mode 0644; the previous umask is restored right after.
        QVERIFY(PresetFile::createDefault());
        ::umask(mask);
        QCOMPARE(fileMode(PresetFile::path()), 0644);
    }
};

// Runs with a QCoreApplication; none of these tests needs widgets.
QTEST_GUILESS_MAIN(TestPresetFile)
#include "tst_presetfile.moc"
