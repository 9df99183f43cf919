#pragma once
// Page store of a report: the pages in one TRpStream in the report file layout, each
// optionally compressed with TRpCompress; saving to and loading from report files.
//
// Layout (little-endian): a 128-byte header (version 3, the word 40, page count at 8,
// creation date-time at 16 as a double of days since 1899-12-30, compressed flag at 25),
// then per page: page number, forward link (offset of the byte after the record), the
// page data (raw: the serialised TRpMetafile; compressed: the uncompressed size, then the
// coder's output), back link (offset of the record's first byte).

#include "reportengine/store/RpStream.h"

#include <QDateTime>
#include <QRect>
#include <QRecursiveMutex>
#include <QString>
#include <memory>
#include <vector>

class TRpMetafile;
class QTreeWidget;
class QTreeWidgetItem;

// One entry of a report's outline.
struct TRpOutlineEntry {
    QString caption;         // at most 51 characters
    int level = 0;           // 0 = top
    QRect rect;
    int page = 0;
    QTreeWidgetItem *node = nullptr;
};

class TRpOutline {
public:
    void Clear();
    void Add(const QString &caption, int level, const QRect &rect, int page);
    // Stores the tree and, when it is not null, fills it with the entries.
    void SetTreeNodes(QTreeWidget *tree);
    // The rectangle and page of the entry shown as node; false (empty rectangle, page 0)
    // when no entry is.
    bool FindEntry(const QTreeWidgetItem *node, QRect &rect, int &page) const;
    const std::vector<TRpOutlineEntry> &Entries() const { return m_entries; }

private:
    std::vector<TRpOutlineEntry> m_entries;
    QTreeWidget *m_tree = nullptr;
};

class TRpPageList {
public:
    static constexpr int kHeaderSize = 128;
    static constexpr quint16 kFileVersion = 3;

    TRpPageList();
    ~TRpPageList();

    // Empties the page count and the stream.
    void Clear();
    // Appends a page; the count grows only once the record is complete. Throws
    // ERpStreamError, leaving the stream as it was before the call.
    void AddPage(const TRpMetafile &page);
    // Page n (1-based) as a new metafile, or null when n is outside 1..count. Throws
    // ERpStreamError when the stored page or its links are damaged.
    std::unique_ptr<TRpMetafile> GetPage(int n);

    void SeekToFirst();
    void SeekToLast();
    void SeekToPage(int n);

    void WriteFileHeader();
    void ReadFileHeader();
    // Writes the header again with the final count.
    void Finish() { WriteFileHeader(); }

    void LoadFromFile(const QString &fileName);
    // Writes through a temporary file renamed at the end, so saving onto the file being
    // read, or a failing save, never destroys it.
    void SaveToFile(const QString &fileName);

    bool Compressed() const { return m_compressed; }
    void SetCompressed(bool compressed) { m_compressed = compressed; }
    int Count() const { return m_count; }
    QDateTime CreationTime() const { return m_created; }

    // The page list works on a stream owned by the report printer.
    TRpStream *Stream() const { return m_stream; }
    void SetStream(TRpStream *stream);
    TRpOutline &Outline() { return m_outline; }

private:
    qint64 headerSize() const;
    void checkRecordStart(qint64 position) const;
    std::unique_ptr<TRpMetafile> readPage(int n);
    void writeHeader(qint32 count);

    QRecursiveMutex m_lock;
    bool m_compressed = false;
    int m_count = 0;
    int m_headerSize = kHeaderSize;
    QDateTime m_created;
    TRpStream *m_stream = nullptr;
    std::unique_ptr<TRpStream> m_ownStream; // the stream of a loaded file
    TRpOutline m_outline;
};

// Size of the file header of a stored stream: 96, 124 or 128 (position kept).
int GetFileHeaderSize(TRpStream &stream);
// Widens an old 124-byte header into the 128-byte layout (in place).
void ConvertOldFileHeader(QByteArray &header);
