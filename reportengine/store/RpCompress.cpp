/*
 * Codes bytes with an adaptive binary tree whose 256 internal nodes are 0..255 and whose leaves
 * are 256 plus the symbol. A symbol's code is the left/right path from the root to its leaf; after
 * each symbol, coded or expanded, splay lifts that leaf, so both sides change the tree identically
 * and must handle the same byte sequence from the same start. Bits are packed from the lowest bit
 * of each byte upward, and IO goes through m_buffer in blocks of kIoBlock.
 */
#include "reportengine/store/RpCompress.h"

#include "reportengine/base/RpError.h"
#include "reportengine/store/RpStream.h"

namespace {
constexpr qint64 kIoBlock = 8192;
constexpr int kRoot = 0;
constexpr int kLeafBase = 256;
} // namespace

TRpCompress::TRpCompress(TRpStream &stream, bool compress, qint64 readLimit)
    : m_bitPos(compress ? 0 : 7), m_compressing(compress), m_stream(stream),
      m_readLimit(readLimit)
{
    // Node i starts with children 2i+1 and 2i+2, so symbol 0 (leaf 256, under node 127) starts 8
    // edges deep and symbol 255 (leaf 511, under node 255) 9 edges deep.
    for (int i = 0; i < 256; ++i) {
        m_left[i] = uint16_t(2 * i + 1);
        m_right[i] = uint16_t(2 * i + 2);
    }
    m_up[0] = 0;
    for (int i = 1; i <= 512; ++i)
        m_up[i] = uint8_t((i - 1) / 2);
}

TRpCompress::~TRpCompress()
{
    try {
        Flush();
    } catch (const ERpError &) {
    }
}

void TRpCompress::splay(int symbol)
{
    int a = symbol + kLeafBase;
    // Each pass swaps the current node with its grandparent's other child, lifting it one level,
    // then continues from the grandparent; it stops once the root is reached.
    do {
        const int c = m_up[a];
        if (c != kRoot) {
            const int d = m_up[c];
            int b = m_left[d];
            if (b == c) {
                b = m_right[d];
                m_right[d] = uint16_t(a);
            } else {
                m_left[d] = uint16_t(a);
            }
            if (a == m_left[c])
                m_left[c] = uint16_t(b);
            else
                m_right[c] = uint16_t(b);
            m_up[a] = uint8_t(d);
            m_up[b] = uint8_t(c);
            a = d;
        } else {
            a = c;
        }
    } while (a != kRoot);
}

void TRpCompress::emitBit(bool one)
{
    if (one)
        m_outByte |= uint8_t(1u << m_bitPos);
    // Bit 7 completes the byte; a full block is written out as soon as it has collected.
    if (m_bitPos == 7) {
        m_buffer.append(char(m_outByte));
        if (m_buffer.size() >= kIoBlock) {
            m_stream.Write(m_buffer.constData(), m_buffer.size());
            m_buffer.clear();
        }
        m_bitPos = 0;
        m_outByte = 0;
    } else {
        ++m_bitPos;
    }
}

void TRpCompress::CompressByte(uint8_t symbol)
{
    // The path from the leaf to the root, emitted from the root side.
    bool bits[520];
    int depth = 0;
    int a = symbol + kLeafBase;
    while (a != kRoot) {
        const int parent = m_up[a];
        bits[depth++] = m_right[parent] == a;
        a = parent;
    }
    while (depth > 0)
        emitBit(bits[--depth]);
    splay(symbol);
}

uint8_t TRpCompress::nextInputByte()
{
    if (m_bufferPos >= m_buffer.size()) {
        qint64 want = kIoBlock;
        if (m_readLimit >= 0)
            want = std::min(want, m_readLimit - m_stream.Position());
        m_buffer.resize(std::max<qint64>(want, 0));
        const qint64 n = want > 0 ? m_stream.Read(m_buffer.data(), want) : 0;
        m_buffer.resize(n);
        m_bufferPos = 0;
        if (n == 0)
            throw ERpStreamError(QStringLiteral("Skompresowane dane strony są niepełne"));
    }
    return uint8_t(m_buffer.at(m_bufferPos++));
}

uint8_t TRpCompress::ExpandByte()
{
    int a = kRoot;
    while (a < kLeafBase) {
        // m_bitPos starts at 7 when expanding, so the first bit read loads a fresh byte.
        if (m_bitPos == 7) {
            m_inByte = nextInputByte();
            m_bitPos = 0;
        } else {
            ++m_bitPos;
        }
        a = (m_inByte & (1u << m_bitPos)) ? m_right[a] : m_left[a];
    }
    // Leaf 512 hangs below node 255 but is never reached by a valid stream.
    if (a > 511)
        throw ERpStreamError(QStringLiteral("Skompresowane dane strony są uszkodzone"));
    splay(a - kLeafBase);
    return uint8_t(a - kLeafBase);
}

void TRpCompress::Flush()
{
    if (!m_compressing || m_flushed)
        return;
    m_flushed = true;
    // A nonzero bit position means a partly filled byte is pending; its unused high bits stay 0.
    if (m_bitPos != 0)
        m_buffer.append(char(m_outByte));
    if (!m_buffer.isEmpty())
        m_stream.Write(m_buffer.constData(), m_buffer.size());
    m_buffer.clear();
}

QByteArray TRpCompress::Compress(const QByteArray &input)
{
    TRpStream stream(std::numeric_limits<qint64>::max());
    {
        // The coder is scoped so its destructor has run before the stream is read back; after
        // Flush it writes nothing more.
        TRpCompress coder(stream, true);
        for (char c : input)
            coder.CompressByte(uint8_t(c));
        coder.Flush();
    }
    QByteArray out(stream.Size(), Qt::Uninitialized);
    stream.Seek(0);
    stream.ReadBuffer(out.data(), out.size());
    return out;
}

QByteArray TRpCompress::Expand(const QByteArray &input, qint64 count)
{
    TRpStream stream(std::numeric_limits<qint64>::max());
    stream.Write(input.constData(), input.size());
    stream.Seek(0);
    // The input sits at offset 0, so its size is also the read limit.
    TRpCompress coder(stream, false, input.size());
    QByteArray out;
    out.reserve(count);
    for (qint64 i = 0; i < count; ++i)
        out.append(char(coder.ExpandByte()));
    return out;
}
