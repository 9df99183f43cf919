#include "platform/firebird/FbSqlText.h"

namespace brym::fb {

QString blankSqlComments(const QString &sql)
{
    QString out = sql;
    const qsizetype n = out.size();
    auto blank = [&out](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k)
            if (out[k] != u'\n' && out[k] != u'\r')
                out[k] = u' ';
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = out[i];
        if (c == u'\'' || c == u'"') {
            for (++i; i < n; ++i)
                if (out[i] == c) {
                    if (i + 1 < n && out[i + 1] == c)
                        ++i;
                    else
                        break;
                }
            ++i;
        } else if (c == u'-' && i + 1 < n && out[i + 1] == u'-') {
            qsizetype end = out.indexOf(u'\n', i);
            if (end < 0)
                end = n;
            blank(i, end);
            i = end;
        } else if (c == u'/' && i + 1 < n && out[i + 1] == u'*') {
            const qsizetype close = out.indexOf(QLatin1String("*/"), i + 2);
            const qsizetype end = close < 0 ? n : close + 2;
            blank(i, end);
            i = end;
        } else {
            ++i;
        }
    }
    return out;
}

} // namespace brym::fb
