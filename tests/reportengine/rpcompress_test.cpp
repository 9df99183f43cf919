/*
 * Checks TRpCompress against fixed outputs for single bytes and against the packed size of a long
 * run. It also checks that Expand, given the original length, returns each input unchanged. Asking
 * Expand for more bytes than the packed data holds must throw ERpStreamError.
 */
#include "reportengine/store/RpCompress.h"
#include "reportengine/base/RpError.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

QByteArray hex(const char *h) { return QByteArray::fromHex(h); }

TEST(RpCompress, KnownVectors)
{
    struct Case {
        QByteArray input;
        QByteArray output;
    } cases[] = {
        {hex("00"), hex("80")},
        {hex("FE"), hex("FF")},
        {hex("FF"), hex("0000")},
        {hex("FFFF"), hex("003C")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TRpCompress::Compress(c.input).toHex(), c.output.toHex())
            << c.input.toHex().constData();
    // Only the size is pinned for a long run: 1000 equal bytes must pack to exactly 127.
    EXPECT_EQ(TRpCompress::Compress(QByteArray(1000, 'a')).size(), 127);
}

TEST(RpCompress, RoundTrips)
{
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    QByteArray random(64 * 1024, Qt::Uninitialized);
    // A fixed seed makes the 64 KiB random input the same on every run.
    QRandomGenerator gen(20240611);
    for (char &c : random)
        c = char(gen.bounded(256));
    const QByteArray inputs[] = {QByteArray(), hex("00"), hex("FF"), all, random,
                                 QByteArray(5000, 'x') + all};
    for (const QByteArray &in : inputs) {
        const QByteArray packed = TRpCompress::Compress(in);
        // Expand takes the unpacked length; for the empty input a length of 0 must give back an
        // empty array.
        EXPECT_EQ(TRpCompress::Expand(packed, in.size()), in) << "size " << in.size();
    }
}

TEST(RpCompress, ExpandingPastTheDataIsAnError)
{
    const QByteArray packed = TRpCompress::Compress("hello, page");
    // Two bytes short, the packed text cannot yield its 11 bytes, and empty data cannot yield even
    // one.
    EXPECT_THROW(TRpCompress::Expand(packed.left(packed.size() - 2), 11), ERpStreamError);
    EXPECT_THROW(TRpCompress::Expand(QByteArray(), 1), ERpStreamError);
}

} // namespace
