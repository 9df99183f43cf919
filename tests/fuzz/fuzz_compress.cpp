// Fuzz target: the page coder. Any bytes pack and unpack to themselves, and unpacking
// bytes from outside either gives symbols or fails with the engine's error.
#include "FuzzSupport.h"
#include "reportengine/store/RpCompress.h"
#include "reportengine/base/RpError.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = brym::fuzz::inputBytes(data, size);
    const QByteArray packed = TRpCompress::Compress(input);
    if (TRpCompress::Expand(packed, input.size()) != input)
        abort();
    try {
        // Every symbol takes at least one bit: eight symbols per byte at most.
        TRpCompress::Expand(input, qint64(size) * 8);
    } catch (const ERpError &) {
    }
    return 0;
}
