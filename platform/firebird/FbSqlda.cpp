/*
 * Owns one XSQLDA, allocated with calloc and freed with free, and one byte buffer that every
 * variable's indicator and data point into. After the server describes a statement, grow() is
 * called when needsMoreRoom() reports true, and the statement is described again.
 * allocateBuffers() then lays out the slots and records the described form, which restore(i) puts
 * back.
 */
#include "FbSqlda.h"

#include <cstdlib>
#include <cstring>

namespace brym::fb {

namespace {
constexpr short kInitialVars = 20;

XSQLDA *allocate(short n)
{
    // calloc zeroes every XSQLVAR, so pointers start null.
    auto *da = static_cast<XSQLDA *>(std::calloc(1, XSQLDA_LENGTH(n)));
    da->version = SQLDA_VERSION1;
    da->sqln = n;
    return da;
}

std::size_t alignUp(std::size_t n, std::size_t a) { return (n + a - 1) / a * a; }
} // namespace

Sqlda::Sqlda() : da_(allocate(kInitialVars)) {}

Sqlda::~Sqlda() { std::free(da_); }

void Sqlda::grow()
{
    // Sized for exactly the described count; the old contents are dropped.
    const short n = da_->sqld;
    std::free(da_);
    da_ = allocate(n);
}

std::size_t storageSize(const XSQLVAR &v)
{
    // The low bit of sqltype marks a nullable column, so clearing it leaves the bare type.
    switch (v.sqltype & ~1) {
    case SQL_VARYING: return std::size_t(v.sqllen) + 2;
    case SQL_NULL: return 0;
    default: return std::size_t(v.sqllen);
    }
}

void Sqlda::allocateBuffers()
{
    const int n = da_->sqld;
    std::size_t total = 0;
    for (int i = 0; i < n; ++i)
        total = alignUp(total, 8) + alignUp(storageSize(da_->sqlvar[i]), 8) + 8;
    // The + 1 covers the remainder lost when total is divided down to whole max_align_t units.
    buffer_.reset(new std::max_align_t[total / sizeof(std::max_align_t) + 1]);
    // Zeroed, so every indicator starts at 0 (not NULL).
    std::memset(buffer_.get(), 0, total);
    char *base = reinterpret_cast<char *>(buffer_.get());
    std::size_t at = 0;
    described_.clear();
    for (int i = 0; i < n; ++i) {
        XSQLVAR &v = da_->sqlvar[i];
        v.sqlind = reinterpret_cast<short *>(base + at);
        at += 8;
        v.sqldata = base + at;
        at += alignUp(storageSize(v), 8);
        described_.push_back({v.sqltype, v.sqllen, v.sqlsubtype, v.sqldata});
    }
}

void Sqlda::restore(int i)
{
    XSQLVAR &v = da_->sqlvar[i];
    const Described &d = described_[i];
    v.sqltype = d.type;
    v.sqllen = d.length;
    v.sqlsubtype = d.subtype;
    v.sqldata = d.data;
}

} // namespace brym::fb
