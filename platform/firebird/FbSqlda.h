#pragma once
// An XSQLDA together with the buffers its variables point at.

#include <ibase.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace brym::fb {

class Sqlda {
public:
    Sqlda();
    ~Sqlda();
    Sqlda(const Sqlda &) = delete;
    Sqlda &operator=(const Sqlda &) = delete;

    XSQLDA *get() { return da_; }
    int count() const { return da_->sqld; }
    XSQLVAR &var(int i) { return da_->sqlvar[i]; }
    const XSQLVAR &var(int i) const { return da_->sqlvar[i]; }

    // True when the server described more variables than there is room for; grow() makes
    // room for them and the statement has to be described again.
    bool needsMoreRoom() const { return da_->sqld > da_->sqln; }
    void grow();

    // Points every variable at its own slot of one buffer, sized for the described types.
    void allocateBuffers();

    // What the server described, kept so that a variable bound with another type for one
    // execution can be put back.
    struct Described {
        short type;
        short length;
        short subtype;
        char *data;
    };
    const Described &described(int i) const { return described_[i]; }
    void restore(int i);

private:
    XSQLDA *da_ = nullptr;
    std::unique_ptr<std::max_align_t[]> buffer_;
    std::vector<Described> described_;
};

// Size in bytes of a value of the described type (a VARCHAR counts its 2-byte length).
std::size_t storageSize(const XSQLVAR &v);

} // namespace brym::fb
