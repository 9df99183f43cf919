#pragma once
// Lexical helpers for SQL text as Firebird reads it: quoted strings ('...' and "...", a
// doubled quote staying inside) and comments (-- to the end of the line, /* ... */).

#include <QString>
#include <QStringList>

namespace brym::fb {

// The text with every comment replaced by blanks of the same length (line breaks kept),
// so that nothing inside a comment is taken for a placeholder and positions still match.
QString blankSqlComments(const QString &sql);

// The names of the ":name" placeholders of the text, each once (first spelling, letters in
// any case) in order of appearance; quoted strings, quoted identifiers and comments are
// skipped.
QStringList sqlPlaceholderNames(const QString &sql);

} // namespace brym::fb
