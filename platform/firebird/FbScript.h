#pragma once
// Splitting of SQL scripts into statements.

#include <QList>
#include <QString>

namespace brym::fb {

struct ScriptStatement {
    enum Kind { Sql, Commit, Rollback };
    Kind kind = Sql;
    QString text;  // without its terminator
    int line = 0;  // 1-based line of its first character in the script
};

// Statements end with ';' or the terminator set by "SET TERM x ;". Comments ("--" to the
// end of the line, /* */) and quoted strings may hold a terminator. COMMIT [WORK] and
// ROLLBACK [WORK] come back as their kinds; SET TERM, SET NAMES and SET SQL DIALECT are
// consumed here. Text after the last terminator counts as a statement.
QList<ScriptStatement> splitScript(const QString &script);

} // namespace brym::fb
