// Fuzz target: a report file from outside is opened as the preview opens one (header,
// then the last page) and its first and middle pages are read.
#include "FuzzSupport.h"
#include "reportengine/metafile/TRpMetafile.h"
#include "reportengine/base/RpError.h"
#include "reportengine/store/RpPageList.h"
#include "reportengine/store/RpStream.h"

#include <limits>

namespace {

void readPage(TRpPageList &list, int n)
{
    try {
        list.GetPage(n);
    } catch (const ERpError &) {
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    brym::fuzz::silenceQtMessages();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TRpStream stream(std::numeric_limits<qint64>::max());
    stream.Write(reinterpret_cast<const char *>(data), qint64(size));
    TRpPageList list;
    list.SetStream(&stream);
    try {
        list.ReadFileHeader();
    } catch (const ERpError &) {
        return 0;
    }
    const int count = list.Count();
    if (count > 0) {
        readPage(list, count);
        readPage(list, 1);
        readPage(list, (count + 1) / 2);
    }
    return 0;
}
