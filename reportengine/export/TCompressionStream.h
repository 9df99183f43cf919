#pragma once
// Write-only deflate stream over zlib: what is written goes, compressed, into a target
// device from the position it had when the stream was made.

#include <QString>
#include <functional>
#include <stdexcept>
#include <zlib.h>

class QIODevice;

// A zlib failure ("error") or a misuse of the stream ("Invalid stream operation").
class ECompressionError : public std::runtime_error {
public:
    explicit ECompressionError(const char *message) : std::runtime_error(message) {}
};

class TCustomZlibStream {
public:
    // Fired whenever a full output buffer went to the target.
    std::function<void()> OnProgress;

protected:
    explicit TCustomZlibStream(QIODevice *target);
    ~TCustomZlibStream() = default;
    // Writes bytes to the target at the remembered position; an I/O error raises.
    void writeTarget(const char *data, qint64 size);

    static constexpr int kBufferSize = 8192;
    QIODevice *m_target;
    qint64 m_targetPos;
    z_stream m_zstream{};
    char m_buffer[kBufferSize];
};

class TCompressionStream : public TCustomZlibStream {
public:
    enum TCompressionLevel { clNone = 0, clFastest = 1, clDefault = 2, clMax = 3 };
    enum TSeekOrigin { soBeginning, soCurrent, soEnd };

    TCompressionStream(TCompressionLevel level, QIODevice *target);
    // Finishes the data when Finish was not called (errors then are lost: call Finish).
    ~TCompressionStream();
    TCompressionStream(const TCompressionStream &) = delete;
    TCompressionStream &operator=(const TCompressionStream &) = delete;

    qint64 Write(const void *data, qint64 count);
    // Raises "Invalid stream operation": the stream is write-only.
    qint64 Read(void *data, qint64 count);
    // Only a zero move from the current position: returns the bytes taken in so far.
    // Anything else raises "Invalid stream operation".
    qint64 Seek(qint64 offset, TSeekOrigin origin);
    // Flushes the rest of the compressed data into the target and ends the zlib stream.
    void Finish();
    // Bytes written to the target so far.
    qint64 CompressedSize() const { return qint64(m_zstream.total_out); }

private:
    bool m_finished = false;
};
