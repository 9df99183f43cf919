#pragma once
// What our Firebird driver tells about a column beyond its value type: the driver's type
// number (QSqlField::typeID) is the column's SQL type without its null flag.

#include <QSqlField>

namespace brym::fb {

inline constexpr int kBlobSqlType = 520;

// A BLOB column: text blobs have string values, binary blobs byte arrays.
inline bool isBlobField(const QSqlField &field) { return field.typeID() == kBlobSqlType; }

} // namespace brym::fb
