/*
 * Tests TRpPageList, which stores report pages in a TRpStream. The stream holds a 128-byte header
 * and then one record per page: the page number, a forward link to the next record, the serialized
 * page (optionally compressed) and a back link to the record's own start. The tests check that
 * layout byte by byte, seeking in both directions, that damaged links or sizes raise
 * ERpStreamError without hanging, saving and loading including older 96- and 124-byte headers, and
 * that a failed write leaves the list unchanged. Further tests cover TRpStream spilling into a
 * temporary file and TRpOutline filling a tree widget.
 */
#include "reportengine/metafile/TRpMetafile.h"
#include "reportengine/base/RpError.h"
#include "reportengine/store/RpPageList.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtEndian>
#include <gtest/gtest.h>
#include "support/QtApplication.h"
#include "support/Need.h"

using brym::test::need;

namespace {

void ensureApp() { brym::test::ensureApplication(); }

// Each page carries one text, which firstText reads back to tell pages apart, plus a rectangle.
TRpMetafile pageWithText(const QString &text)
{
    TRpMetafile page(2100, 2970);
    TRpMetafileCanvas c(page);
    c.TextOut(100, 100, text);
    c.Rectangle(QRect(50, 50, 1000, 200));
    return page;
}

// A page without texts gives an empty string, so a missing text fails the comparison instead of
// crashing.
QString firstText(const TRpMetafile &page)
{
    const auto texts = page.Texts();
    return texts.empty() ? QString() : texts.front().text;
}

// The offset must leave four bytes inside b.
qint32 int32At(const QByteArray &b, qint64 offset)
{
    return qFromLittleEndian<qint32>(b.constData() + offset);
}

QByteArray int32Bytes(qint32 v)
{
    QByteArray b(4, '\0');
    qToLittleEndian(v, b.data());
    return b;
}

// The position is restored afterwards, so taking a copy of the bytes does not disturb where the
// page list stands in the stream.
QByteArray streamBytes(TRpStream &s)
{
    const qint64 pos = s.Position();
    QByteArray b(s.Size(), Qt::Uninitialized);
    s.Seek(0);
    s.ReadBuffer(b.data(), b.size());
    s.Seek(pos);
    return b;
}

// Page records as the report file lays them out, starting behind a header of headerSize.
QByteArray rawRecords(const QStringList &texts, qint64 headerSize)
{
    QByteArray out;
    for (int i = 0; i < texts.size(); ++i) {
        const QByteArray data = pageWithText(texts[i]).Serialize();
        const qint32 start = qint32(headerSize + out.size());
        // Each record is 12 bytes of framing around the data: a 4-byte number, a 4-byte forward
        // link, the data, then a 4-byte back link. Example: the first record behind a 128-byte
        // header with 300 bytes of data starts at 128 and links forward to 128 + 12 + 300 = 440.
        out += int32Bytes(i + 1) + int32Bytes(start + 12 + data.size()) + data + int32Bytes(start);
    }
    return out;
}

struct Store {
    // With 250000 as the stream's memory limit, these small test pages stay in memory.
    TRpStream stream{250000};
    TRpPageList list;
    // Finish is left to the tests, so they can inspect the stream before the header is completed.
    Store(bool compressed, const QStringList &texts)
    {
        list.SetStream(&stream);
        list.SetCompressed(compressed);
        for (const QString &t : texts)
            list.AddPage(pageWithText(t));
    }
};

TEST(RpPageList, ThreePageFileLayout)
{
    ensureApp();
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "raw");
        Store s(compressed, {"one", "two", "three"});
        QByteArray bytes = streamBytes(s.stream);
        EXPECT_EQ(int32At(bytes, 8), 1) << "count written with the first page";
        s.list.Finish();
        bytes = streamBytes(s.stream);

        // The expected header has page count 3 at offset 8 and the compressed flag at byte 25. The
        // 8-byte creation time at 16 varies from run to run, so it is copied from the actual
        // bytes.
        QByteArray expectedHeader(128, '\0');
        expectedHeader[0] = 3;
        expectedHeader[2] = 40;
        expectedHeader[8] = 3;
        expectedHeader[25] = compressed ? 1 : 0;
        expectedHeader.replace(16, 8, bytes.mid(16, 8)); // the creation time
        EXPECT_EQ(bytes.left(128).toHex(), expectedHeader.toHex());
        // The creation time is a little-endian double counting days from 1899-12-30, and must lie
        // within one hour (1/24 day) of now.
        double days;
        quint64 bits = qFromLittleEndian<quint64>(bytes.constData() + 16);
        memcpy(&days, &bits, 8);
        EXPECT_NEAR(days, QDateTime(QDate(1899, 12, 30), QTime(0, 0))
                                  .msecsTo(QDateTime::currentDateTime()) / 86400000.0,
                    1.0 / 24);

        if (!compressed) {
            // Only raw storage can be compared with rawRecords; compressed data differs but keeps
            // the same links, which the walk below checks.
            EXPECT_EQ(bytes.mid(128).toHex(), rawRecords({"one", "two", "three"}, 128).toHex());
        }
        // Links: forward to the next record, back to the record's own start.
        qint64 pos = 128;
        // Following the forward links from 128 visits pages 1 to 3. The four bytes before each
        // next record hold the start of the record just left, and the walk ends exactly at the
        // stream size.
        for (int page = 1; page <= 3; ++page) {
            EXPECT_EQ(int32At(bytes, pos), page);
            const qint64 next = int32At(bytes, pos + 4);
            EXPECT_EQ(int32At(bytes, next - 4), pos);
            pos = next;
        }
        EXPECT_EQ(pos, bytes.size());

        // From the end backwards, then forward from the middle, then back from the middle.
        for (int n : {3, 2, 1, 3, 2, 3, 1, 2, 1})
            EXPECT_EQ(firstText(*need(s.list.GetPage(n))), QStringList({"one", "two", "three"})[n - 1]);
        s.list.GetPage(2);
        s.list.SeekToPage(3);
        // The expected position is record 2's forward link, which is the start of record 3.
        EXPECT_EQ(s.stream.Position(), int32At(bytes, int32At(bytes, 128 + 4) + 4));
        // Pages are numbered from 1; 0 and numbers past the count give null instead of throwing.
        EXPECT_EQ(s.list.GetPage(0), nullptr);
        EXPECT_EQ(s.list.GetPage(4), nullptr);
    }
}

// Record starts of a stored stream, and its size last.
std::vector<qint64> recordStarts(const QByteArray &bytes, int pages)
{
    // starts[i] is the start of record i+1, and starts[pages] is the stream size.
    std::vector<qint64> starts{128};
    for (int i = 0; i < pages; ++i)
        starts.push_back(int32At(bytes, starts.back() + 4));
    return starts;
}

TEST(RpPageList, SeekWalksForwardAndBackFromAnyRecord)
{
    ensureApp();
    Store s(false, {"1", "2", "3", "4", "5"});
    s.list.Finish();
    const std::vector<qint64> rec = recordStarts(streamBytes(s.stream), 5);
    ASSERT_EQ(rec[5], s.stream.Size());
    struct Case {
        int from; // record the position stands on (6: the end of the stream)
        int target;
    } cases[] = {{2, 3}, {2, 5}, {3, 2}, {4, 2}, {5, 4}, {6, 4}, {6, 5}, {6, 2}, {3, 3}, {4, 1}};
    for (const Case &c : cases) {
        // The position is set on the stream directly, so SeekToPage has to start from wherever the
        // stream stands and walk forward or back from there.
        s.stream.Seek(rec[c.from - 1]);
        s.list.SeekToPage(c.target);
        EXPECT_EQ(s.stream.Position(), rec[c.target - 1]) << c.from << " -> " << c.target;
    }
}

TEST(RpPageList, WalksStopAtBrokenLinks)
{
    ensureApp();
    Store s(false, {"1", "2", "3", "4", "5"});
    s.list.Finish();
    const QByteArray good = streamBytes(s.stream);
    const std::vector<qint64> rec = recordStarts(good, 5);
    // rec[2] is page 3's start, so rec[2] + 4 is its forward link and rec[3] - 4 its back link.
    // Each case corrupts one of these fields or the page number.
    auto patch = [&](qint64 offset, qint64 value) {
        return QByteArray(good).replace(offset, 4, int32Bytes(qint32(value)));
    };
    // Page 3 is met on the walks from page 2 to page 5 and from page 5 to page 2.
    struct Case {
        const char *what;
        QByteArray bytes;
        int from, target;
    } cases[] = {
        {"forward link back to the previous record", patch(rec[2] + 4, rec[1]), 2, 5},
        {"forward link onto its own record", patch(rec[2] + 4, rec[2]), 2, 5},
        {"forward link past the end", patch(rec[2] + 4, good.size() + 100), 2, 5},
        {"page number beyond the target", patch(rec[2], 7), 2, 5},
        {"page number going back", patch(rec[2], 1), 2, 5},
        {"back link pointing forward", patch(rec[3] - 4, rec[4]), 5, 2},
        {"back link onto the next record", patch(rec[3] - 4, rec[3]), 5, 2},
        {"back link into the header", patch(rec[3] - 4, 4), 5, 2},
        {"back link skipping the target", patch(rec[3] - 4, rec[0]), 5, 2},
    };
    for (const Case &c : cases) {
        TRpStream stream;
        stream.Write(c.bytes.constData(), c.bytes.size());
        TRpPageList list;
        list.SetStream(&stream);
        // The list is given the header from the stream written above, since these bytes never went
        // through AddPage.
        list.ReadFileHeader();
        stream.Seek(rec[c.from - 1]);
        // Each corrupted field must end the walk with ERpStreamError rather than looping or
        // reading outside the stream.
        EXPECT_THROW(list.SeekToPage(c.target), ERpStreamError) << c.what;
    }
}

TEST(RpPageList, DamagedPageLeavesTheOthersReadable)
{
    ensureApp();
    for (bool compressed : {false, true}) {
        SCOPED_TRACE(compressed ? "compressed" : "raw");
        Store s(compressed, {"1", "2", "3"});
        s.list.Finish();
        const QByteArray good = streamBytes(s.stream);
        const std::vector<qint64> rec = recordStarts(good, 3);
        // Page 2's data size (raw: the page's own size; compressed: the byte count) is absurd.
        const QByteArray bad =
            QByteArray(good).replace(rec[1] + (compressed ? 8 : 16), 4, int32Bytes(0x7ffffff0));
        TRpStream stream;
        stream.Write(bad.constData(), bad.size());
        TRpPageList list;
        list.SetStream(&stream);
        list.ReadFileHeader();
        EXPECT_EQ(firstText(*need(list.GetPage(1))), "1");
        // The damaged page throws on every read, while pages 1 and 3 still read before and after
        // it, so one failure does not leave the list unusable.
        EXPECT_THROW(list.GetPage(2), ERpStreamError);
        EXPECT_EQ(firstText(*need(list.GetPage(3))), "3");
        EXPECT_THROW(list.GetPage(2), ERpStreamError);
        EXPECT_EQ(firstText(*need(list.GetPage(1))), "1");
    }
}

TEST(RpPageList, SaveLoadAndClear)
{
    ensureApp();
    QTemporaryDir dir;
    const QString path = dir.filePath("raport.rpf");
    Store s(true, {"alfa", "beta"});
    s.list.Finish();
    s.list.SaveToFile(path);

    TRpPageList loaded;
    // Loading restores the page count and the compressed flag from the file's header.
    loaded.LoadFromFile(path);
    EXPECT_EQ(loaded.Count(), 2);
    EXPECT_TRUE(loaded.Compressed());
    EXPECT_EQ(firstText(*need(loaded.GetPage(1))), "alfa");
    // Saving onto the very file being read keeps it whole and readable.
    loaded.SaveToFile(path);
    EXPECT_EQ(firstText(*need(loaded.GetPage(2))), "beta");
    TRpPageList again;
    again.LoadFromFile(path);
    EXPECT_EQ(firstText(*need(again.GetPage(2))), "beta");

    // Clear empties the stream as well as the count, so the next page starts a fresh file whose
    // count reads 1.
    s.list.Clear();
    EXPECT_EQ(s.list.Count(), 0);
    EXPECT_EQ(s.stream.Size(), 0);
    s.list.AddPage(pageWithText("nowa"));
    s.list.Finish();
    EXPECT_EQ(int32At(streamBytes(s.stream), 8), 1);
    EXPECT_EQ(firstText(*need(s.list.GetPage(1))), "nowa");
}

TEST(RpPageList, OldHeadersAreRead)
{
    ensureApp();
    QTemporaryDir dir;
    struct Case {
        int headerSize;
        int countOffset;
    } cases[] = {{124, 8}, {96, 8}};
    for (const Case &c : cases) {
        QByteArray header(c.headerSize, '\0');
        header[0] = 3;
        header[2] = 40;
        header.replace(c.countOffset, 4, int32Bytes(2));
        const QString path = dir.filePath(QString::number(c.headerSize));
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(header + rawRecords({"stary", "plik"}, c.headerSize));
        f.close();

        TRpPageList list;
        list.LoadFromFile(path);
        EXPECT_EQ(list.Count(), 2) << c.headerSize;
        EXPECT_FALSE(list.Compressed());
        EXPECT_EQ(firstText(*need(list.GetPage(1))), "stary");
        EXPECT_EQ(firstText(*need(list.GetPage(2))), "plik");
        EXPECT_EQ(firstText(*need(list.GetPage(1))), "stary");
    }
}

// Conversion widens 124 bytes to 128. Bytes 4 to 11 stay where they are, the 8 bytes at 12 move to
// 16, and the bytes from 20 shift by four to 24, landing on the creation time and compressed flag
// of the new layout.
TEST(RpPageList, Converts124ByteHeader)
{
    QByteArray old(124, '\0');
    old[0] = 3;
    old[2] = 40;
    old[4] = 7;
    old.replace(8, 4, int32Bytes(5));
    old.replace(12, 8, QByteArray("DATETIME"));
    old[20] = 9;
    old[21] = 1;
    old.replace(22, 3, "xyz");
    QByteArray h = old;
    ConvertOldFileHeader(h);
    ASSERT_EQ(h.size(), 128);
    EXPECT_EQ(h[4], 7);
    EXPECT_EQ(int32At(h, 8), 5);
    EXPECT_EQ(h.mid(16, 8), "DATETIME");
    EXPECT_EQ(h[24], 9);
    EXPECT_EQ(h[25], 1);
    EXPECT_EQ(h.mid(26, 3), "xyz");
}

TEST(RpPageList, DamagedFilesGiveAnError)
{
    ensureApp();
    QTemporaryDir dir;
    Store raw(false, {"a", "b", "c"});
    raw.list.Finish();
    const QByteArray good = streamBytes(raw.stream);
    Store packed(true, {"a", "b", "c"});
    packed.list.Finish();
    const QByteArray goodPacked = streamBytes(packed.stream);
    // second and third are the starts of records 2 and 3; third - 4 is record 2's back link, 128 +
    // 16 is record 1's raw page size and 128 + 8 is its compressed byte count.
    const qint64 second = int32At(good, 128 + 4);
    const qint64 third = int32At(good, second + 4);

    auto patch = [](QByteArray b, qint64 offset, const QByteArray &with) {
        return b.replace(offset, with.size(), with);
    };
    struct Case {
        const char *what;
        QByteArray bytes;
        int page; // page to read after loading (0: loading must fail)
    } cases[] = {
        {"truncated last page", good.left(good.size() - 6), 0},
        {"truncated header", good.left(100), 0},
        {"absurd page count", patch(good, 8, int32Bytes(0x7fffffff)), 0},
        {"forward link pointing back", patch(good, 128 + 4, int32Bytes(128)), 3},
        {"forward link past the end", patch(good, second + 4, int32Bytes(0x7ffffff0)), 3},
        {"back link pointing forward", patch(good, third - 4, int32Bytes(third)), 1 + 0 * 2},
        {"absurd raw page size", patch(good, 128 + 8 + 8, int32Bytes(0x7ffffff0)), 1},
        {"absurd compressed size", patch(goodPacked, 128 + 8, int32Bytes(0x7ffffff0)), 1},
        {"count beyond the records", patch(good, 8, int32Bytes(4)), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = dir.filePath("bad.rpf");
        QFile::remove(path);
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
        f.close();
        TRpPageList list;
        // Cases with page 0 must fail inside LoadFromFile itself; the others may fail there or on
        // a later page read.
        if (c.page == 0) {
            EXPECT_THROW(list.LoadFromFile(path), ERpStreamError);
            continue;
        }
        try {
            list.LoadFromFile(path);
        } catch (const ERpStreamError &) {
            continue; // found already while placing the position at the end
        }
        // Walk to every page: some read must fail, none may hang.
        EXPECT_THROW(
            {
                for (int n : {3, 1, 2, 3, 2})
                    list.GetPage(n);
            },
            ERpStreamError);
    }
}

TEST(RpStream, MovesToATemporaryFilePastTheLimit)
{
    QString temp;
    {
        // With a 1000-byte limit, the first 600 bytes stay in memory and the write that reaches
        // 1200 moves the whole content into a file whose name starts with RPF. The 20 bytes read
        // from 590 span both writes.
        TRpStream s(1000);
        const QByteArray block(600, 'x');
        s.Write(block.constData(), block.size());
        EXPECT_TRUE(s.InMemory());
        s.Write(block.constData(), block.size());
        EXPECT_FALSE(s.InMemory());
        temp = s.TempFileName();
        EXPECT_TRUE(QFileInfo(temp).fileName().startsWith("RPF"));
        EXPECT_EQ(QFileInfo(temp).size(), 1200);
        EXPECT_EQ(s.Position(), 1200);
        s.Seek(590);
        char buf[20];
        EXPECT_EQ(s.Read(buf, 20), 20);
    }
    // The temporary file is deleted when the stream is destroyed.
    EXPECT_FALSE(QFile::exists(temp));
}

} // namespace

namespace {

// Points the temporary folder where no file can be made (even by root) while it lives.
struct UnwritableTemp {
    // The destructor treats an empty saved value as not set and unsets the variable.
    QByteArray saved = qgetenv("TMPDIR");
    UnwritableTemp() { qputenv("TMPDIR", "/proc"); }
    ~UnwritableTemp()
    {
        if (saved.isEmpty())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", saved);
    }
};

// The first small page fits in the 4000-byte memory limit, but the 200-line page does not and must
// spill into a temporary file, which fails under UnwritableTemp. The failed AddPage leaves both
// count and stream size as they were. Once TMPDIR is restored, the same page is added and the
// stream moves into a file.
TEST(RpPageList, PageThatFailsToWriteIsNotCounted)
{
    ensureApp();
    TRpStream stream(4000);
    TRpPageList list;
    list.SetStream(&stream);
    list.AddPage(pageWithText("pierwsza"));
    const qint64 sizeAfterFirst = stream.Size();

    TRpMetafile big(2100, 2970);
    TRpMetafileCanvas c(big);
    for (int i = 0; i < 200; ++i)
        c.TextOut(10, i * 10, QStringLiteral("wiersz %1").arg(i));
    {
        UnwritableTemp temp;
        EXPECT_THROW(list.AddPage(big), ERpStreamError); // cannot spill to a file
    }
    EXPECT_EQ(list.Count(), 1);
    EXPECT_EQ(stream.Size(), sizeAfterFirst);
    EXPECT_EQ(firstText(*need(list.GetPage(1))), "pierwsza");

    list.AddPage(big);
    list.Finish();
    EXPECT_EQ(list.Count(), 2);
    EXPECT_FALSE(stream.InMemory());
    EXPECT_EQ(need(list.GetPage(2))->Texts().size(), 200u);
    EXPECT_EQ(firstText(*need(list.GetPage(1))), "pierwsza");
}

} // namespace

namespace {

// Level 0 entries become top-level items, and level 1 entries become children of the latest
// top-level item. A 60-character text is shortened to 51 characters. FindEntry maps an item back
// to its rectangle and page; for an item it did not create, it returns false with page 0 and a
// null rectangle.
TEST(RpOutline, FillsTheTreeByLevels)
{
    ensureApp();
    TRpOutline outline;
    outline.Add("Wydział A", 0, QRect(0, 0, 10, 10), 1);
    outline.Add("Stanowisko 1", 1, QRect(0, 10, 10, 10), 1);
    outline.Add("Stanowisko 2", 1, QRect(0, 20, 10, 10), 2);
    outline.Add("Wydział B", 0, QRect(0, 30, 10, 10), 3);
    outline.Add(QString(60, 'x'), 1, QRect(), 3);
    QTreeWidget tree;
    outline.SetTreeNodes(&tree);
    ASSERT_EQ(tree.topLevelItemCount(), 2);
    ASSERT_EQ(tree.topLevelItem(0)->childCount(), 2);
    EXPECT_EQ(need(tree.topLevelItem(1)->child(0))->text(0).size(), 51);
    QRect rect;
    int page = -1;
    EXPECT_TRUE(outline.FindEntry(tree.topLevelItem(0)->child(1), rect, page));
    EXPECT_EQ(rect, QRect(0, 20, 10, 10));
    EXPECT_EQ(page, 2);
    QTreeWidgetItem stranger;
    EXPECT_FALSE(outline.FindEntry(&stranger, rect, page));
    EXPECT_EQ(page, 0);
    EXPECT_TRUE(rect.isNull());
}

} // namespace

#include "fuzz/FuzzInputs.h"

namespace {

// A report file from outside whose last page no paper can have, or whose page decodes to
// more pixels than a page may hold, does not open: the damaged-file error, and the pages
// loaded before stay.
TEST(RpPageList, HostileReportFilesAreRefusedAsDamaged)
{
    ensureApp();
    QTemporaryDir dir;
    struct Case {
        const char *what;
        std::vector<TRpMetafile> pages;
        bool compressed;
        const char *message;
    } cases[] = {
        {"a page 83 x 122000", {pageWithText("pierwsza"), brym::fuzz::narrowTallPage()}, false,
         "Plik raportu jest uszkodzony: strona 2: rozmiar strony 83 x 122000 nie jest rozmiarem papieru"},
        {"8 images of 5600 x 5600", {brym::fuzz::imagesPage(8, 5600)}, true,
         "Plik raportu jest uszkodzony: strona 1: obrazy strony przekraczają 33554432 pikseli"},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath("obcy.rpf");
        {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The file bytes are built straight from metafiles, so they can describe pages no
            // report run would produce.
            f.write(brym::fuzz::reportFile(c.pages, c.compressed));
        }
        TRpStream stream;
        TRpPageList list;
        list.SetStream(&stream);
        // The list already holds one page, so the test can check that a refused file leaves it in
        // place.
        list.AddPage(pageWithText("poprzedni"));
        try {
            list.LoadFromFile(path);
            ADD_FAILURE() << c.what << " opened";
        } catch (const ERpStreamError &e) {
            // The message gives the number of the offending page within the loaded file.
            EXPECT_EQ(e.message(), QString::fromUtf8(c.message)) << c.what;
        }
        EXPECT_EQ(list.Count(), 1) << c.what;
        EXPECT_EQ(firstText(*list.GetPage(1)), "poprzedni") << c.what;
    }
}

} // namespace
