#pragma once
// Adaptive splay-tree byte coder of the page store: an adaptive prefix code over a
// binary tree of 256 leaves, re-balanced by semi-splaying after every symbol.
// One coder serves one page; the tree starts from its initial shape every time.

#include <QByteArray>
#include <cstdint>

class TRpStream;

class TRpCompress {
public:
    // compress: the coder writes its output at the stream's position.
    // Otherwise it reads its input from there; readLimit (when >= 0) is the stream offset
    // where the input ends: needing a byte at or past it is an error (ERpStreamError).
    TRpCompress(TRpStream &stream, bool compress, qint64 readLimit = -1);
    // Flushes a compressing coder (errors are swallowed here: call Flush to see them).
    ~TRpCompress();

    TRpCompress(const TRpCompress &) = delete;
    TRpCompress &operator=(const TRpCompress &) = delete;

    void CompressByte(uint8_t symbol);
    uint8_t ExpandByte();
    // Writes the pending bits and buffered output. Further bytes may follow afterwards
    // only on a new coder.
    void Flush();

    // Whole-buffer helpers on a fresh coder each.
    static QByteArray Compress(const QByteArray &input);
    // Throws ERpStreamError when input does not hold count symbols.
    static QByteArray Expand(const QByteArray &input, qint64 count);

private:
    void splay(int symbol);
    void emitBit(bool one);
    uint8_t nextInputByte();

    uint8_t m_bitPos;
    bool m_compressing;
    uint8_t m_inByte = 0;
    uint16_t m_left[256];
    uint16_t m_right[256];
    uint8_t m_outByte = 0;
    uint8_t m_up[513];

    TRpStream &m_stream;
    qint64 m_readLimit;
    QByteArray m_buffer; // output waiting to be written, or input read ahead
    qint64 m_bufferPos = 0;
    bool m_flushed = false;
};
