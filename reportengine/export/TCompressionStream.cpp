/*
 * Implements a write-only deflate stream. Bytes given to Write pass through zlib into an 8 KiB
 * buffer, which goes to the target device each time it fills. Finish drains what is left with
 * Z_FINISH. The target position is remembered and sought again before each write, so other use of
 * the device between writes does not move the output.
 */
#include "reportengine/export/TCompressionStream.h"

#include <QIODevice>

namespace {

void check(int code)
{
    // zlib reports errors as negative codes; non-negative results such as Z_STREAM_END pass.
    if (code < 0)
        throw ECompressionError("error");
}

// Indexed by TCompressionLevel, so the enum's values must match this table's order.
const int kLevels[] = {Z_NO_COMPRESSION, Z_BEST_SPEED, Z_DEFAULT_COMPRESSION,
                       Z_BEST_COMPRESSION};

} // namespace

TCustomZlibStream::TCustomZlibStream(QIODevice *target)
    : m_target(target), m_targetPos(target->pos())
{
}

void TCustomZlibStream::writeTarget(const char *data, qint64 size)
{
    if (size <= 0)
        return;
    if (m_target->pos() != m_targetPos && !m_target->seek(m_targetPos))
        throw std::runtime_error("cannot seek the compressed data's target");
    if (m_target->write(data, size) != size)
        throw std::runtime_error(("cannot write the compressed data: "
                                  + m_target->errorString())
                                     .toStdString());
    m_targetPos = m_target->pos();
}

TCompressionStream::TCompressionStream(TCompressionLevel level, QIODevice *target)
    : TCustomZlibStream(target)
{
    m_zstream.next_out = reinterpret_cast<Bytef *>(m_buffer);
    m_zstream.avail_out = kBufferSize;
    // An out-of-range level falls back to clDefault instead of indexing past the table.
    check(deflateInit(&m_zstream, kLevels[level < clNone || level > clMax ? clDefault : level]));
}

TCompressionStream::~TCompressionStream()
{
    // A destructor must not throw, so a failure in this implicit Finish is swallowed.
    if (!m_finished) {
        try {
            Finish();
        } catch (...) {
        }
    }
    deflateEnd(&m_zstream);
}

qint64 TCompressionStream::Write(const void *data, qint64 count)
{
    if (m_finished)
        throw ECompressionError("Invalid stream operation");
    const char *p = static_cast<const char *>(data);
    qint64 left = count;
    while (left > 0) {
        // zlib counts in 32 bits: feed at most 1 GiB at a time.
        const uInt chunk = uInt(std::min<qint64>(left, qint64(1) << 30));
        m_zstream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(p));
        m_zstream.avail_in = chunk;
        // deflate can stop with input left once the buffer is full; the loop empties the buffer
        // and calls again until this chunk is consumed.
        while (m_zstream.avail_in > 0) {
            check(deflate(&m_zstream, Z_NO_FLUSH));
            if (m_zstream.avail_out == 0) {
                writeTarget(m_buffer, kBufferSize);
                m_zstream.next_out = reinterpret_cast<Bytef *>(m_buffer);
                m_zstream.avail_out = kBufferSize;
                if (OnProgress)
                    OnProgress();
            }
        }
        p += chunk;
        left -= chunk;
    }
    return count;
}

qint64 TCompressionStream::Read(void *, qint64)
{
    throw ECompressionError("Invalid stream operation");
}

qint64 TCompressionStream::Seek(qint64 offset, TSeekOrigin origin)
{
    if (offset == 0 && origin == soCurrent)
        return qint64(m_zstream.total_in);
    throw ECompressionError("Invalid stream operation");
}

void TCompressionStream::Finish()
{
    if (m_finished)
        return;
    // Set before the work, so a Finish that throws is not retried by the destructor.
    m_finished = true;
    m_zstream.next_in = nullptr;
    m_zstream.avail_in = 0;
    int code;
    do {
        code = deflate(&m_zstream, Z_FINISH);
        check(code);
        // Z_STREAM_END can arrive with a partly filled buffer, so only the used part, kBufferSize
        // - avail_out, is written.
        if (m_zstream.avail_out == 0 || code == Z_STREAM_END) {
            writeTarget(m_buffer, kBufferSize - m_zstream.avail_out);
            m_zstream.next_out = reinterpret_cast<Bytef *>(m_buffer);
            m_zstream.avail_out = kBufferSize;
        }
    } while (code != Z_STREAM_END);
}
