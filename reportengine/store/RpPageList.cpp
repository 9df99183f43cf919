/*
 * Stores report pages as linked records in one TRpStream after a file header, and keeps a page
 * outline for a tree widget. Each record holds its page number, a forward link to the offset just
 * past the record, the page bytes (raw, or an int32 byte count followed by TRpCompress output) and
 * a back link to its own start. AddPage appends records, SeekToPage walks the links from the
 * current position, and readPage checks every link and size before deserializing, leaving the
 * position at the next record.
 */
#include "reportengine/store/RpPageList.h"

#include "reportengine/metafile/TRpMetafile.h"
#include "reportengine/store/RpCompress.h"
#include "reportengine/base/RpError.h"

#include <QSaveFile>
#include <QTreeWidget>
#include <QtEndian>
#include <cmath>

namespace {

constexpr int kOldHeaderSize = 124;
constexpr int kOldestHeaderSize = 96;
constexpr int kRecordOverhead = 12; // page number, forward link, back link
constexpr int kCaptionLength = 51;

[[noreturn]] void broken(const QString &what)
{
    throw ERpStreamError(QStringLiteral("Plik raportu jest uszkodzony: %1").arg(what));
}

// Creation date-time: the local wall-clock date and time as the platform's day count, whole
// days since 1899-12-30 with the time of day as the fraction. Calendar arithmetic only, so
// no time-zone offset (today's or the one of 1899) enters. Before the day zero the whole
// part counts back and the fraction still counts forward (-1.25 is 1899-12-29 06:00).
const QDate kDayZero(1899, 12, 30);
constexpr qint64 kMsecsPerDay = 86400000;

// Example: two whole days with 18:00 as the time of day gives 2.75.
double toDays(const QDateTime &t)
{
    const QDateTime local = t.toLocalTime();
    const double whole = double(kDayZero.daysTo(local.date()));
    const double fraction = local.time().msecsSinceStartOfDay() / double(kMsecsPerDay);
    return whole < 0 ? whole - fraction : whole + fraction;
}

QDateTime fromDays(double days)
{
    // The negated test also rejects NaN; out-of-range values give an invalid date-time.
    if (!(days > -1e6 && days < 1e7))
        return QDateTime();
    const double whole = std::trunc(days);
    qint64 msecs = std::llround(std::abs(days - whole) * kMsecsPerDay);
    QDate date = kDayZero.addDays(qint64(whole));
    // A fraction that rounds up to a whole day, such as 2.9999999999, becomes 00:00 of the next
    // day.
    if (msecs >= kMsecsPerDay) {
        msecs = 0;
        date = date.addDays(1);
    }
    return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(msecs)));
}

bool pageSignatureAt(TRpStream &stream, qint64 offset)
{
    if (stream.Size() < offset + 4)
        return false;
    stream.Seek(offset);
    char sig[4];
    stream.ReadBuffer(sig, 4);
    return TRpMetafile::HasSignature(QByteArray(sig, 4));
}

} // namespace

// ---- outline

void TRpOutline::Clear()
{
    m_entries.clear();
    if (m_tree)
        m_tree->clear();
}

void TRpOutline::Add(const QString &caption, int level, const QRect &rect, int page)
{
    // Captions are cut to kCaptionLength characters and negative levels count as 0; the tree node
    // is set only by SetTreeNodes.
    m_entries.push_back({caption.left(kCaptionLength), std::max(level, 0), rect, page, nullptr});
}

void TRpOutline::SetTreeNodes(QTreeWidget *tree)
{
    m_tree = tree;
    if (!m_tree)
        return;
    m_tree->clear();
    std::vector<QTreeWidgetItem *> lastOfLevel;
    for (TRpOutlineEntry &e : m_entries) {
        QTreeWidgetItem *parent = nullptr;
        // An entry hangs under the most recent item of the level above; with no such item yet, as
        // for levels 0 then 2, it becomes a top-level item.
        if (e.level > 0 && e.level - 1 < int(lastOfLevel.size()))
            parent = lastOfLevel[e.level - 1];
        auto *item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(m_tree);
        item->setText(0, e.caption);
        if (int(lastOfLevel.size()) <= e.level)
            lastOfLevel.resize(e.level + 1, nullptr);
        lastOfLevel[e.level] = item;
        e.node = item;
    }
}

bool TRpOutline::FindEntry(const QTreeWidgetItem *node, QRect &rect, int &page) const
{
    for (const TRpOutlineEntry &e : m_entries) {
        // Entries without a node never match, so a null node finds nothing; a miss reports an
        // empty rect and page 0.
        if (e.node && e.node == node) {
            rect = e.rect;
            page = e.page;
            return true;
        }
    }
    rect = QRect();
    page = 0;
    return false;
}

// ---- header helpers

int GetFileHeaderSize(TRpStream &stream)
{
    TRpStreamLocker locker(stream);
    const qint64 position = stream.Position();
    // A raw first page right behind an old header shows its signature there.
    int size = TRpPageList::kHeaderSize;
    if (pageSignatureAt(stream, kOldHeaderSize + 8))
        size = kOldHeaderSize;
    else if (pageSignatureAt(stream, kOldestHeaderSize + 8))
        size = kOldestHeaderSize;
    stream.Seek(position);
    return size;
}

void ConvertOldFileHeader(QByteArray &header)
{
    // Pads or cuts the input to the old size, then moves the date-time from 12 to 16 and every
    // later field 4 bytes on, which puts the compressed flag at 25 where ReadFileHeader looks.
    const QByteArray old = header.leftJustified(kOldHeaderSize, '\0', true);
    QByteArray h(TRpPageList::kHeaderSize, '\0');
    h.replace(0, 4, old.mid(0, 4));    // version, 40
    h.replace(4, 2, old.mid(4, 2));    // the word at 4
    h.replace(8, 4, old.mid(8, 4));    // page count
    h.replace(16, 8, old.mid(12, 8));  // creation date-time
    h[24] = old[20];
    h[25] = old[21];                   // compressed flag
    h.replace(26, 101, old.mid(22, 101));
    header = h;
}

// ---- page list

TRpPageList::TRpPageList() = default;
TRpPageList::~TRpPageList() = default;

void TRpPageList::SetStream(TRpStream *stream)
{
    QMutexLocker locker(&m_lock);
    m_stream = stream;
    // An owned stream is released only when another stream replaces it; a stream set here is only
    // referenced.
    if (m_ownStream && m_ownStream.get() != stream)
        m_ownStream.reset();
}

void TRpPageList::Clear()
{
    QMutexLocker locker(&m_lock);
    m_count = 0;
    m_headerSize = kHeaderSize;
    if (m_stream)
        m_stream->Clear();
}

qint64 TRpPageList::headerSize() const
{
    return m_headerSize;
}

void TRpPageList::writeHeader(qint32 count)
{
    QByteArray h(kHeaderSize, '\0');
    // Little-endian layout: version at 0, the word 40 at 2, page count at 8, the day count's raw
    // double bits at 16 and the compressed flag at 25.
    qToLittleEndian<quint16>(kFileVersion, h.data());
    qToLittleEndian<quint16>(40, h.data() + 2);
    qToLittleEndian<qint32>(count, h.data() + 8);
    // Each header write restamps the creation time with the current time.
    m_created = QDateTime::currentDateTime();
    const double days = toDays(m_created);
    quint64 bits;
    memcpy(&bits, &days, 8);
    qToLittleEndian<quint64>(bits, h.data() + 16);
    h[25] = m_compressed ? 1 : 0;
    const qint64 position = m_stream->Position();
    m_stream->Seek(0);
    m_stream->Write(h.constData(), h.size());
    m_stream->Seek(position);
}

void TRpPageList::WriteFileHeader()
{
    QMutexLocker locker(&m_lock);
    if (!m_stream)
        return;
    TRpStreamLocker streamLock(*m_stream);
    writeHeader(m_count);
    m_headerSize = kHeaderSize;
}

void TRpPageList::ReadFileHeader()
{
    QMutexLocker locker(&m_lock);
    TRpStreamLocker streamLock(*m_stream);
    // The probe picks the header layout; a header of kOldHeaderSize bytes is converted to the
    // newest one before its fields are read.
    const int size = GetFileHeaderSize(*m_stream);
    if (m_stream->Size() < size)
        broken(QStringLiteral("niepełny nagłówek"));
    QByteArray h(size, Qt::Uninitialized);
    m_stream->Seek(0);
    m_stream->ReadBuffer(h.data(), size);
    if (size == kOldHeaderSize)
        ConvertOldFileHeader(h);
    h = h.leftJustified(kHeaderSize, '\0');
    const qint32 count = qFromLittleEndian<qint32>(h.constData() + 8);
    // Every record takes at least kRecordOverhead bytes, so a stream with 100 bytes after the
    // header can hold at most 8 pages; a larger count means damage.
    if (count < 0 || count > (m_stream->Size() - size) / kRecordOverhead)
        broken(QStringLiteral("liczba stron %1 nie zgadza się z plikiem").arg(count));
    quint64 bits = qFromLittleEndian<quint64>(h.constData() + 16);
    double days;
    memcpy(&days, &bits, 8);
    m_created = fromDays(days);
    m_compressed = h.at(25) != 0;
    m_count = count;
    m_headerSize = size;
}

void TRpPageList::AddPage(const TRpMetafile &page)
{
    QMutexLocker locker(&m_lock);
    if (!m_stream)
        throw ERpStreamError(QStringLiteral("Lista stron raportu nie ma miejsca na dane"));
    TRpStreamLocker streamLock(*m_stream);
    const qint32 number = m_count + 1;
    // A failing first page rolls back to an empty stream; any later one to the size before it.
    const qint64 rollback = number == 1 ? 0 : m_stream->Size();
    try {
        if (number == 1) {
            // The first page starts the file afresh: old content is cut and a header with count 1
            // is written. Later pages only raise m_count, so WriteFileHeader must run to store the
            // final count.
            m_stream->Truncate(0);
            m_headerSize = kHeaderSize;
            writeHeader(number);
        }
        const qint64 start = m_stream->Size();
        m_stream->Seek(start);
        m_stream->WriteInt32(number);
        const qint64 linkPos = m_stream->Position();
        // Placeholder for the forward link, patched once the record's end is known.
        m_stream->WriteInt32(0);
        const QByteArray bytes = page.Serialize();
        if (!m_compressed) {
            m_stream->Write(bytes.constData(), bytes.size());
        } else {
            m_stream->WriteInt32(qint32(bytes.size()));
            TRpCompress coder(*m_stream, true);
            for (char c : bytes)
                coder.CompressByte(uint8_t(c));
            // Flushing before the back link puts the coder's last partial byte ahead of it.
            coder.Flush();
        }
        m_stream->WriteInt32(qint32(start));
        const qint64 end = m_stream->Position();
        // Links are 32-bit, so a record ending past the int32 range cannot be linked.
        if (end > std::numeric_limits<qint32>::max())
            throw ERpStreamError(QStringLiteral("Raport jest zbyt duży"));
        m_stream->Seek(linkPos);
        m_stream->WriteInt32(qint32(end));
        m_stream->Seek(end);
    } catch (const ERpError &) {
        // Cleanup errors are swallowed so the original error is the one rethrown; m_count stays
        // unchanged.
        try {
            m_stream->Truncate(rollback);
            m_stream->Seek(rollback);
        } catch (const ERpError &) {
        }
        throw;
    }
    m_count = number;
}

void TRpPageList::SeekToFirst()
{
    m_stream->Seek(headerSize());
}

void TRpPageList::SeekToLast()
{
    const qint64 size = m_stream->Size();
    if (size < headerSize() + kRecordOverhead)
        broken(QStringLiteral("brak zapisu strony"));
    // The last 4 bytes are the last record's back link, that is, its start.
    m_stream->Seek(size - 4);
    const qint64 start = m_stream->ReadInt32();
    if (start < headerSize() || start > size - kRecordOverhead)
        broken(QStringLiteral("ostatnie łącze wstecz wskazuje poza strony"));
    m_stream->Seek(start);
}

// Checks that a page record can begin at position.
void TRpPageList::checkRecordStart(qint64 position) const
{
    // A record needs kRecordOverhead bytes, so it cannot start inside the header or within the
    // last 11 bytes.
    if (position < headerSize() || position > m_stream->Size() - kRecordOverhead)
        broken(QStringLiteral("łącze wskazuje poza strony"));
}

void TRpPageList::SeekToPage(int n)
{
    QMutexLocker locker(&m_lock);
    TRpStreamLocker streamLock(*m_stream);
    if (n < 1 || n > m_count)
        broken(QStringLiteral("strony %1 nie ma w raporcie").arg(n));
    if (n == 1) {
        SeekToFirst();
        return;
    }
    // The walk starts from the current position, which readPage leaves at the start of the record
    // after the one read; reading page 3 and then page 4 takes no step.
    qint64 position = m_stream->Position();
    // At the end of the stream, as after loading or after GetPage's error path, the walk starts
    // from the last record.
    if (position >= m_stream->Size()) {
        SeekToLast();
        position = m_stream->Position();
    }
    checkRecordStart(position);
    qint32 p = m_stream->ReadInt32();
    if (p < 1 || p > m_count)
        broken(QStringLiteral("numer strony %1 nie na swoim miejscu").arg(p));
    // Every step moves strictly towards n, so the walk ends within count steps.
    while (p != n) {
        qint64 next;
        if (n < p) {
            // Going back reads the preceding record's back link, the 4 bytes just before this
            // record; it must lie at least one record length earlier.
            m_stream->Seek(position - 4);
            next = m_stream->ReadInt32();
            if (next >= position - kRecordOverhead + 1)
                broken(QStringLiteral("łącze wstecz nie wskazuje wstecz"));
        } else {
            next = m_stream->ReadInt32();
            if (next < position + kRecordOverhead)
                broken(QStringLiteral("łącze w przód nie wskazuje w przód"));
        }
        checkRecordStart(next);
        m_stream->Seek(next);
        const qint32 q = m_stream->ReadInt32();
        // Each next page number must lie strictly past p and not beyond n: stepping back from 5
        // towards 2 accepts 2, 3 or 4.
        if ((n < p && (q >= p || q < n)) || (n > p && (q <= p || q > n)))
            broken(QStringLiteral("numer strony %1 nie na swoim miejscu").arg(q));
        p = q;
        position = next;
    }
    m_stream->Seek(position);
}

std::unique_ptr<TRpMetafile> TRpPageList::GetPage(int n)
{
    if (n < 1 || n > m_count)
        return nullptr;
    QMutexLocker locker(&m_lock);
    TRpStreamLocker streamLock(*m_stream);
    try {
        return readPage(n);
    } catch (const ERpError &) {
        // The next seek starts from the last record, not from inside the damaged one.
        try {
            m_stream->Seek(m_stream->Size());
        } catch (const ERpError &) {
        }
        throw;
    }
}

std::unique_ptr<TRpMetafile> TRpPageList::readPage(int n)
{
    SeekToPage(n);
    const qint64 start = m_stream->Position();
    if (m_stream->ReadInt32() != n)
        broken(QStringLiteral("nie znaleziono strony %1").arg(n));
    const qint64 forward = m_stream->ReadInt32();
    // The forward link must leave room for the record's fixed fields and stay inside the stream;
    // the data ends 4 bytes before it, at the back link.
    if (forward < start + kRecordOverhead || forward > m_stream->Size())
        broken(QStringLiteral("łącze w przód strony %1").arg(n));
    const qint64 dataEnd = forward - 4;
    QByteArray bytes;
    if (!m_compressed) {
        const qint64 size = dataEnd - m_stream->Position();
        QByteArray header(std::min<qint64>(size, TRpMetafile::kHeaderSize), Qt::Uninitialized);
        m_stream->ReadBuffer(header.data(), header.size());
        // The size derived from the page's own header must fill the record's data exactly.
        if (TRpMetafile::SerializedSize(header) != size)
            broken(QStringLiteral("rozmiar strony %1").arg(n));
        bytes = header;
        bytes.resize(size);
        m_stream->ReadBuffer(bytes.data() + header.size(), size - header.size());
    } else {
        if (dataEnd - m_stream->Position() < 4)
            broken(QStringLiteral("rozmiar strony %1").arg(n));
        const qint64 count = m_stream->ReadInt32();
        // Every byte takes at least one bit of the coder's output.
        if (count < 0 || count > (dataEnd - m_stream->Position()) * 8)
            broken(QStringLiteral("rozmiar strony %1").arg(n));
        bytes.reserve(count);
        // The read limit keeps the coder from reading into the back link.
        TRpCompress coder(*m_stream, false, dataEnd);
        for (qint64 i = 0; i < count; ++i)
            bytes.append(char(coder.ExpandByte()));
    }
    // The coder reads ahead in blocks, so the position is set back to the back link explicitly.
    m_stream->Seek(dataEnd);
    if (m_stream->ReadInt32() != start)
        broken(QStringLiteral("łącze wstecz strony %1").arg(n));
    auto page = std::make_unique<TRpMetafile>();
    QString error;
    if (!page->Deserialize(bytes, &error))
        broken(QStringLiteral("strona %1: %2").arg(n).arg(error));
    return page;
}

void TRpPageList::LoadFromFile(const QString &fileName)
{
    QMutexLocker locker(&m_lock);
    // The new stream stays local until it passes; on failure it is destroyed as the exception
    // leaves, and the previous stream, ownership, count, header size and flag are restored.
    auto stream = TRpStream::CreateFile(fileName);
    TRpStream *previous = m_stream;
    auto previousOwn = std::move(m_ownStream);
    const int previousCount = m_count;
    const int previousHeader = m_headerSize;
    const bool previousCompressed = m_compressed;
    m_stream = stream.get();
    try {
        ReadFileHeader();
        if (m_count > 0)
            GetPage(m_count); // checks the last page and leaves the position at the end
    } catch (const ERpError &) {
        m_stream = previous;
        m_ownStream = std::move(previousOwn);
        m_count = previousCount;
        m_headerSize = previousHeader;
        m_compressed = previousCompressed;
        throw;
    }
    // Success adopts the new stream; the previously owned one is freed when previousOwn goes out
    // of scope.
    m_ownStream = std::move(stream);
}

void TRpPageList::SaveToFile(const QString &fileName)
{
    QMutexLocker locker(&m_lock);
    if (!m_stream)
        throw ERpStreamError(QStringLiteral("Lista stron raportu nie ma miejsca na dane"));
    // QSaveFile writes to a temporary file and replaces fileName only on commit, so a failure
    // leaves an existing file untouched.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw ERpStreamError(QStringLiteral("Nie można utworzyć pliku %1: %2")
                                 .arg(fileName, file.errorString()));
    TRpStreamLocker streamLock(*m_stream);
    const qint64 position = m_stream->Position();
    m_stream->SaveToStream(file);
    m_stream->Seek(position);
    if (!file.commit())
        throw ERpStreamError(QStringLiteral("Nie można zapisać pliku %1: %2")
                                 .arg(fileName, file.errorString()));
}
