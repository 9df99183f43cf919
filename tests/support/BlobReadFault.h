#pragma once
// BLOB reads of our Firebird driver failing half-way, as when the link to the server goes
// during a read: while the object lives, every read gets its first segment and then a
// network error.

#include "platform/firebird/FbDriver.h"

namespace brym::test {

class BlobReadFault {
public:
    BlobReadFault()
    {
        segments = 0;
        fb::blobReadCalls().getSegment = [](ISC_STATUS *status, isc_blob_handle *blob, unsigned short *got,
                                            unsigned short length, ISC_SCHAR *buffer) -> ISC_STATUS {
            if (segments++ == 0)
                return isc_get_segment(status, blob, got, length, buffer);
            *got = 0;
            status[0] = isc_arg_gds;
            status[1] = isc_net_read_err;
            status[2] = isc_arg_end;
            return status[1];
        };
    }
    ~BlobReadFault() { fb::blobReadCalls() = fb::BlobReadCalls{}; }
    BlobReadFault(const BlobReadFault &) = delete;
    BlobReadFault &operator=(const BlobReadFault &) = delete;

private:
    inline static int segments = 0;
};

} // namespace brym::test
