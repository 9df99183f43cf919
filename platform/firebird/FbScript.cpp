/*
 * Splits the text of an SQL script into statements and runs them on a QSqlDatabase. splitScript
 * scans character by character, skipping comments and quoted text while it looks for the current
 * terminator, and finishStatement handles SET TERM and marks COMMIT and ROLLBACK. runScript runs
 * the statements in a transaction, commits at each COMMIT and after each definition, and then
 * opens a new transaction. On the first failure it rolls back and returns an error naming the
 * statement's starting line and its first lines.
 */
#include "FbScript.h"

#include "FbApi.h"
#include "FbResult.h"
#include "FbStatus.h"

#include <QFile>
#include <QRegularExpression>
#include <QSqlQuery>

namespace brym::fb {

namespace {
// Error messages quote at most the first 2 lines of a statement, cut to 200 characters with "..."
// added.
constexpr int kNamedLines = 2;
constexpr int kNamedChars = 200;

// Adds a finished statement to the list, or acts on the directives the script itself obeys.
void finishStatement(QList<ScriptStatement> &out, QString &current, int line, QString &terminator)
{
    const QString text = current.trimmed();
    current.clear();
    if (text.isEmpty())
        return;
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)$"),
                                            QRegularExpression::CaseInsensitiveOption);
    // Spacing is collapsed and case raised. With ";" as terminator, "set term ^ ;" yields the text
    // "set term ^", which matches, so "^" ends statements from then on. Later "SET TERM ; ^"
    // switches back.
    const QString words = text.simplified().toUpper();
    if (const auto m = setTerm.match(words); m.hasMatch()) {
        terminator = m.captured(1);
        return;
    }
    // These settings are dropped without being run.
    if (words.startsWith(u"SET NAMES ") || words.startsWith(u"SET SQL DIALECT "))
        return;
    ScriptStatement st;
    st.text = text;
    st.line = line;
    // COMMIT and ROLLBACK are only marked here, so runScript ends the transaction through the
    // database rather than executing the text.
    if (words == u"COMMIT" || words == u"COMMIT WORK")
        st.kind = ScriptStatement::Commit;
    else if (words == u"ROLLBACK" || words == u"ROLLBACK WORK")
        st.kind = ScriptStatement::Rollback;
    out << st;
}

QString headOf(const QString &text)
{
    QStringList lines = text.split(u'\n');
    lines = lines.mid(0, kNamedLines);
    for (QString &l : lines)
        l = l.trimmed();
    QString head = lines.join(u' ');
    if (head.size() > kNamedChars)
        head = head.left(kNamedChars) + QStringLiteral("...");
    return head;
}

QSqlError statementError(const QSqlError &e, const ScriptStatement &st)
{
    // The engine's text is used when present, otherwise the driver's, and the gds code is carried
    // over.
    QSqlError named(QStringLiteral("(polecenie w wierszu %1 skryptu: %2)").arg(st.line).arg(headOf(st.text)),
                    e.databaseText().isEmpty() ? e.driverText() : e.databaseText(), e.type(),
                    e.nativeErrorCode());
    rememberGdsCode(named, gdsCode(e));
    return named;
}
} // namespace

QList<ScriptStatement> splitScript(const QString &script)
{
    QList<ScriptStatement> out;
    QString terminator = QStringLiteral(";");
    QString current;
    bool started = false;
    int line = 1;
    int startLine = 1;
    const qsizetype n = script.size();
    // The line is recorded only at the first non-space character or quote, so comments and blank
    // lines before a statement don't shift its reported line.
    auto begin = [&] {
        if (!started) {
            started = true;
            startLine = line;
        }
    };
    // Copies script[from, to) into the statement (once it has begun), counting lines.
    auto take = [&](qsizetype from, qsizetype to) {
        // Newlines are counted even before a statement begins, so comments between statements
        // still advance the line.
        for (qsizetype k = from; k < to; ++k)
            if (script[k] == u'\n')
                ++line;
        if (started)
            current += QStringView(script).mid(from, to - from);
    };
    qsizetype i = 0;
    while (i < n) {
        const QChar c = script[i];
        const QChar next = i + 1 < n ? script[i + 1] : QChar();
        if (c == u'-' && next == u'-') {
            qsizetype end = script.indexOf(u'\n', i);
            if (end < 0)
                end = n;
            take(i, end);
            i = end;
        } else if (c == u'/' && next == u'*') {
            qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            // An unclosed comment runs to the end of the script.
            end = end < 0 ? n : end + 2;
            take(i, end);
            i = end;
        } else if (c == u'\'' || c == u'"') {
            begin();
            // A terminator inside quotes is not seen. A doubled quote such as 'it''s' is read as
            // two adjacent quoted runs, so the text is copied unchanged.
            qsizetype end = script.indexOf(c, i + 1);
            end = end < 0 ? n : end + 1;
            take(i, end);
            i = end;
        } else if (QStringView(script).mid(i).startsWith(terminator, Qt::CaseInsensitive)) {
            finishStatement(out, current, startLine, terminator);
            started = false;
            i += terminator.size();
        } else {
            if (!c.isSpace())
                begin();
            take(i, i + 1);
            ++i;
        }
    }
    // A last statement without a terminator is still added.
    finishStatement(out, current, startLine, terminator);
    return out;
}

namespace {
// Commits the script's transaction; when the engine refuses (a definition it checks only
// now), the transaction is rolled back so that none stays open, and the error is returned.
QSqlError commitOrRollBack(QSqlDatabase &db)
{
    if (db.commit())
        return {};
    const QSqlError e = db.lastError();
    db.rollback();
    return e;
}
} // namespace

QSqlError runScript(QSqlDatabase &db, const QString &script)
{
    const QList<ScriptStatement> statements = splitScript(script);
    // Statements share one transaction until a COMMIT, a ROLLBACK or a definition.
    if (!db.transaction())
        return db.lastError();
    for (const ScriptStatement &st : statements) {
        bool restart = false;
        if (st.kind == ScriptStatement::Commit) {
            if (const QSqlError e = commitOrRollBack(db); e.isValid())
                return statementError(e, st);
            restart = true;
        } else if (st.kind == ScriptStatement::Rollback) {
            db.rollback();
            restart = true;
        } else {
            QSqlQuery query(db);
            if (!query.exec(st.text)) {
                const QSqlError e = statementError(query.lastError(), st);
                // The query's result is released before the transaction is rolled back.
                query.clear();
                db.rollback();
                return e;
            }
            // Definitions are committed at once, as later statements build on them.
            const auto *result = dynamic_cast<const Result *>(query.result());
            if (result && result->statementType() == isc_info_sql_stmt_ddl) {
                // The query is cleared so its result holds nothing of the statement when the
                // commit runs.
                query.clear();
                if (const QSqlError e = commitOrRollBack(db); e.isValid())
                    return statementError(e, st);
                restart = true;
            }
        }
        // A new transaction is opened after each end, so later statements still run inside one.
        if (restart && !db.transaction())
            return db.lastError();
    }
    return commitOrRollBack(db);
}

QSqlError runScriptFile(QSqlDatabase &db, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return driverError(QStringLiteral("Nie można odczytać skryptu %1: %2").arg(path, file.errorString()),
                           QSqlError::UnknownError);
    // The whole file is read at once and decoded as UTF-8.
    return runScript(db, QString::fromUtf8(file.readAll()));
}

} // namespace brym::fb
