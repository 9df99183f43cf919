/*
 * A report's byte stream. It starts as an in-memory QBuffer. When a write leaves the buffer larger
 * than the memory limit, it copies its bytes into a new temporary file and carries on there at the
 * same position. Alternatively it is a read-only QFile opened on an existing report file. device()
 * returns whichever backing device is live. Reads, writes, seeks and the destructor take the
 * recursive lock, so nested calls (ReadBuffer into Read, SaveToStream into Seek and Read) and
 * callers holding TRpStreamLocker can re-enter it. Device failures become ERpStreamError. Only a
 * temporary file is ever deleted, on Clear or destruction.
 */
#include "reportengine/store/RpStream.h"

#include "reportengine/base/RpError.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QtEndian>

namespace {
// The block size of SaveToStream's copy loop: a 25000-byte stream goes out as two full blocks and
// one of 4520 bytes.
constexpr qint64 kCopyBlock = 10240;
}

QString MakeTempFileName()
{
    // QTemporaryFile replaces the trailing XXXXXX with a unique suffix and creates the file, so
    // two callers never get the same name.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/RPFXXXXXX"));
    // Auto-removal is off so the empty file outlives this function and the returned name stays
    // reserved; deleting it is left to the caller.
    file.setAutoRemove(false);
    if (!file.open())
        throw ERpStreamError(QStringLiteral("Nie można utworzyć pliku tymczasowego w folderze %1")
                                 .arg(QDir::tempPath()));
    return file.fileName();
}

// The buffer is opened read-write at once, so the first Write or Read needs no setup; m_inMemory
// keeps its default of true.
TRpStream::TRpStream(qint64 memoryLimit)
    : m_memory(std::make_unique<QBuffer>()), m_memoryLimit(memoryLimit)
{
    m_memory->open(QIODevice::ReadWrite);
}

// m_tempFileName stays empty here, so neither Clear nor the destructor ever deletes the report
// file this stream reads.
TRpStream::TRpStream(std::unique_ptr<QFile> file)
    : m_inMemory(false), m_file(std::move(file)), m_memoryLimit(0)
{
}

std::unique_ptr<TRpStream> TRpStream::CreateFile(const QString &fileName)
{
    auto file = std::make_unique<QFile>(fileName);
    // Opened read-only, so any Write on such a stream fails in device().write and throws.
    if (!file->open(QIODevice::ReadOnly))
        throw ERpStreamError(QStringLiteral("Nie można otworzyć pliku %1: %2")
                                 .arg(fileName, file->errorString()));
    // Built with new because the file constructor is private and make_unique could not reach it.
    return std::unique_ptr<TRpStream>(new TRpStream(std::move(file)));
}

TRpStream::~TRpStream()
{
    // Both devices are released before the temporary file is removed, so the file is closed when
    // it is deleted.
    QMutexLocker locker(&m_lock);
    m_memory.reset();
    m_file.reset();
    if (!m_tempFileName.isEmpty())
        QFile::remove(m_tempFileName);
}

QIODevice &TRpStream::device() const
{
    // Exactly one device is live: m_memory while in memory, m_file once moved or when opened on a
    // file.
    if (m_inMemory)
        return *m_memory;
    return *m_file;
}

qint64 TRpStream::Read(char *data, qint64 count)
{
    QMutexLocker locker(&m_lock);
    const qint64 n = device().read(data, count);
    // A short read, or 0 at the end of the data, is returned as it is; only a device error (-1)
    // throws.
    if (n < 0)
        throw ERpStreamError(QStringLiteral("Błąd odczytu danych raportu: %1").arg(device().errorString()));
    return n;
}

void TRpStream::ReadBuffer(char *data, qint64 count)
{
    // Turns any short read into an error, so fixed-size fields such as ReadInt32 never come back
    // half-filled.
    if (Read(data, count) != count)
        throw ERpStreamError(QStringLiteral("Błąd odczytu danych raportu: nieoczekiwany koniec danych"));
}

void TRpStream::Write(const char *data, qint64 count)
{
    QMutexLocker locker(&m_lock);
    if (device().write(data, count) != count)
        throw ERpStreamError(QStringLiteral("Błąd zapisu danych raportu: %1").arg(device().errorString()));
    // The check runs after the write, so the buffer may pass the limit by one write before moving.
    // Example: with limit 250000 and 249990 bytes, a 20-byte write leaves 250010 and triggers the
    // move. File streams have limit 0 but skip this because m_inMemory is false.
    if (m_inMemory && m_memory->size() > m_memoryLimit)
        moveToFile();
}

void TRpStream::moveToFile()
{
    // The position is saved so that after the move the file carries on at the same offset, even
    // when writing was in the middle of the data.
    const qint64 position = m_memory->pos();
    const QString name = MakeTempFileName();
    auto file = std::make_unique<QFile>(name);
    // If the open fails, the empty file MakeTempFileName left behind is removed before throwing.
    if (!file->open(QIODevice::ReadWrite | QIODevice::Truncate)) {
        QFile::remove(name);
        throw ERpStreamError(QStringLiteral("Nie można otworzyć pliku %1").arg(name));
    }
    const QByteArray &bytes = m_memory->buffer();
    if (file->write(bytes) != bytes.size()) {
        // The file is closed first so the partly written copy can be deleted.
        file.reset();
        QFile::remove(name);
        throw ERpStreamError(QStringLiteral("Błąd zapisu danych raportu: %1").arg(name));
    }
    file->seek(position);
    // The devices are swapped only after the copy succeeded; on any throw above, the stream stays
    // in memory with all its data.
    m_memory.reset();
    m_file = std::move(file);
    m_tempFileName = name;
    m_inMemory = false;
}

void TRpStream::Seek(qint64 position)
{
    QMutexLocker locker(&m_lock);
    // Negative positions are refused before reaching the device.
    if (position < 0 || !device().seek(position))
        throw ERpStreamError(QStringLiteral("Błąd przejścia do pozycji %1 danych raportu").arg(position));
}

qint64 TRpStream::Position() const
{
    QMutexLocker locker(&m_lock);
    return device().pos();
}

qint64 TRpStream::Size() const
{
    QMutexLocker locker(&m_lock);
    return device().size();
}

void TRpStream::Truncate(qint64 size)
{
    QMutexLocker locker(&m_lock);
    // The position is clamped to the new size. Example: at 500, Truncate(300) leaves 300; at 100
    // it stays 100.
    const qint64 position = std::min(device().pos(), size);
    if (m_inMemory) {
        m_memory->buffer().truncate(size);
    } else if (!m_file->resize(size)) {
        throw ERpStreamError(QStringLiteral("Błąd zapisu danych raportu: %1").arg(m_file->errorString()));
    }
    // This seek is needed because truncating the QByteArray behind the QBuffer can leave its
    // position past the new end.
    device().seek(position);
}

// Works on every kind of stream. A report file opened read-only is only released, never deleted,
// since it has no temporary name. Afterwards the stream is a fresh in-memory one.
void TRpStream::Clear()
{
    QMutexLocker locker(&m_lock);
    m_file.reset();
    if (!m_tempFileName.isEmpty())
        QFile::remove(m_tempFileName);
    m_tempFileName.clear();
    m_memory = std::make_unique<QBuffer>();
    m_memory->open(QIODevice::ReadWrite);
    m_inMemory = true;
    // A file-opened stream had limit 0. Here it gets the default so it spills to a file again
    // instead of moving on its first write.
    if (m_memoryLimit == 0)
        m_memoryLimit = 250000;
}

qint32 TRpStream::ReadInt32()
{
    char bytes[4];
    ReadBuffer(bytes, 4);
    // The value is little-endian on every host: the bytes 01 00 00 00 give 1.
    return qFromLittleEndian<qint32>(bytes);
}

void TRpStream::WriteInt32(qint32 value)
{
    char bytes[4];
    qToLittleEndian<qint32>(value, bytes);
    Write(bytes, 4);
}

void TRpStream::SaveToStream(QIODevice &target)
{
    // The lock is held across the whole loop so no other thread moves the position mid-copy; the
    // position is left at the end of the stream afterwards.
    QMutexLocker locker(&m_lock);
    Seek(0);
    QByteArray block(kCopyBlock, Qt::Uninitialized);
    for (;;) {
        const qint64 n = Read(block.data(), kCopyBlock);
        if (n == 0)
            break;
        if (target.write(block.constData(), n) != n)
            throw ERpStreamError(QStringLiteral("Błąd zapisu danych raportu: %1").arg(target.errorString()));
    }
}
