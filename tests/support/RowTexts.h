#pragma once
// Rows read from a database as one text a row, the values joined by "|", so that a whole
// table compares in one assertion and prints readably when it fails. NULL is written as
// the given mark, so that typed and untyped nulls compare alike.

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace brym::test {

inline QStringList rowTexts(const QList<QVariantList> &rows, const QString &nullMark)
{
    QStringList out;
    for (const QVariantList &r : rows) {
        QStringList l;
        for (const QVariant &v : r)
            l << (v.isNull() ? nullMark : v.toString());
        out << l.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace brym::test
