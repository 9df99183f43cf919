#pragma once
// Byte stream of a report's pages: in memory up to a limit, then in a temporary file;
// or opened read-only on a report file.

#include <QByteArray>
#include <QRecursiveMutex>
#include <QString>
#include <memory>

class QIODevice;
class QFile;
class QBuffer;

class TRpStream {
public:
    // In-memory stream that moves to a temporary file past memoryLimit bytes.
    explicit TRpStream(qint64 memoryLimit = 250000);
    // Read-only stream on an existing file; never deletes it. Throws ERpStreamError.
    static std::unique_ptr<TRpStream> CreateFile(const QString &fileName);
    ~TRpStream();

    TRpStream(const TRpStream &) = delete;
    TRpStream &operator=(const TRpStream &) = delete;

    // Reads up to count bytes; returns the number read.
    qint64 Read(char *data, qint64 count);
    // Reads exactly count bytes or throws ERpStreamError.
    void ReadBuffer(char *data, qint64 count);
    // Writes all bytes or throws ERpStreamError.
    void Write(const char *data, qint64 count);
    void Seek(qint64 position);
    qint64 Position() const;
    qint64 Size() const;
    // Cuts the stream to size bytes (position kept within it).
    void Truncate(qint64 size);
    // Empties the stream and brings it back into memory.
    void Clear();

    qint32 ReadInt32();
    void WriteInt32(qint32 value);

    // Copies the whole stream, from its start, into target in 10240-byte blocks.
    void SaveToStream(QIODevice &target);

    void LockStream() { m_lock.lock(); }
    void UnlockStream() { m_lock.unlock(); }

    bool InMemory() const { return m_inMemory; }
    QString TempFileName() const { return m_tempFileName; }
    qint64 MemoryLimit() const { return m_memoryLimit; }

private:
    TRpStream(std::unique_ptr<QFile> file);
    QIODevice &device() const;
    void moveToFile();

    mutable QRecursiveMutex m_lock;
    bool m_inMemory = true;
    std::unique_ptr<QBuffer> m_memory;
    QString m_tempFileName;
    std::unique_ptr<QFile> m_file;
    qint64 m_memoryLimit = 250000;
};

// Holds a stream's lock for a scope.
class TRpStreamLocker {
public:
    explicit TRpStreamLocker(TRpStream &s) : m_stream(s) { m_stream.LockStream(); }
    ~TRpStreamLocker() { m_stream.UnlockStream(); }

private:
    TRpStream &m_stream;
};

// A new unique empty file "RPF..." in the temporary folder; the caller deletes it.
QString MakeTempFileName();
