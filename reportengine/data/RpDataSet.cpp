/*
 * Finds a field's index by a linear, case-insensitive scan of its names.
 */
#include "reportengine/data/RpDataSet.h"

namespace brym {

int RpDataSet::fieldIndex(const QString &name) const
{
    for (int i = 0; i < fieldCount(); ++i)
        if (fieldName(i).compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace brym
