/*
 * Scans SQL text one character at a time. Quoted strings and identifiers are jumped over with
 * pastQuoted, so nothing inside them is read as a comment or a placeholder. sqlPlaceholderNames
 * blanks the comments first and then scans the result a second time.
 */
#include "platform/firebird/FbSqlText.h"

namespace brym::fb {

namespace {

// Index just past the quoted string or identifier that opens at i (a doubled quote stays
// inside).
qsizetype pastQuoted(const QString &sql, qsizetype i)
{
    const QChar quote = sql[i];
    const qsizetype n = sql.size();
    for (++i; i < n; ++i)
        if (sql[i] == quote) {
            // A doubled quote is an escaped quote and the scan goes on: in 'it''s' the pair '' is
            // passed and the last ' closes the string.
            if (i + 1 < n && sql[i + 1] == quote)
                ++i;
            else
                break;
        }
    // With no closing quote the loop stops at n and this returns n + 1, which ends the caller's
    // while loop.
    return i + 1;
}

bool isQuote(QChar c) { return c == u'\'' || c == u'"'; }

} // namespace

QString blankSqlComments(const QString &sql)
{
    QString out = sql;
    const qsizetype n = out.size();
    // Keeps '\n' and '\r' so that line and column positions after a comment stay unchanged.
    auto blank = [&out](qsizetype from, qsizetype to) {
        for (qsizetype k = from; k < to; ++k)
            if (out[k] != u'\n' && out[k] != u'\r')
                out[k] = u' ';
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = out[i];
        if (isQuote(c)) {
            i = pastQuoted(out, i);
        } else if (c == u'-' && i + 1 < n && out[i + 1] == u'-') {
            // The line comment is blanked up to its newline but not including it, and the newline
            // itself is scanned next.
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

QStringList sqlPlaceholderNames(const QString &text)
{
    const QString sql = blankSqlComments(text);
    QStringList names;
    const qsizetype n = sql.size();
    auto nameChar = [](QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'$'; };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (isQuote(c)) {
            i = pastQuoted(sql, i);
        } else if (c == u':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == u'_')) {
            qsizetype j = i + 1;
            while (j < n && nameChar(sql[j]))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1);
            // ":Id" and ":ID" count as one name, spelled as first seen.
            if (!names.contains(name, Qt::CaseInsensitive))
                names.append(name);
            i = j;
        } else {
            ++i;
        }
    }
    return names;
}

} // namespace brym::fb
