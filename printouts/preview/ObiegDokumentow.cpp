/*
 * Works out, through a chain of queries, what the logged-in user may record about a report's
 * document, and writes that record. Ustal fills in the type, circulation step, key and file name
 * that Inicjuj and Aktualizuj then use, so it must run first; each successful write sets the state
 * back to Brak. Katalog picks the folder where the exported file goes, and nazwaBezKatalogu checks
 * the file name.
 */
#include "printouts/preview/ObiegDokumentow.h"

#include "core/settings/TMyIniFile.h"
#include "platform/SqlRun.h"

#include <QDir>
#include <QStandardPaths>

namespace brym {

void ObiegDokumentow::Ustal(const QSqlDatabase &db, const QString &skrot, int idTabeli,
                            const QString &login, qint64 n)
{
    // The state is reset first, so every early return leaves it Brak.
    m_stan = Brak;
    m_idTypDok = 0;
    m_idObieg = 0;
    m_idTabeli = idTabeli;
    // For example, skrot "KP" and n 500000 give "KP_500000.pdf".
    m_nazwaPliku = skrot + QStringLiteral("_") + QString::number(n) + QStringLiteral(".pdf");

    QSqlQuery typ = sqlRun(db, QStringLiteral(" SELECT LObiegDok.Id, LTypDok.Id FROM LObiegDok, LTypDok "
                                              " WHERE LObiegDok.IdTypDok = LTypDok.Id AND Skrot = ?"
                                              " ORDER BY LObiegDok.Id"),
                           {skrot});
    // Only the circulation row with the lowest Id is considered; no row, or an Id of 0, leaves the
    // state Brak.
    if (!typ.next() || typ.value(0).toInt() == 0)
        return;
    m_idTypDok = typ.value(1).toInt();

    QSqlQuery inicjator = sqlRun(
        db, QStringLiteral(" SELECT LObiegDok.Id_1 FROM LObiegDok, APrawaDostepu, LRoleOsoby "
                           " WHERE LObiegDok.IdRoli = LRoleOsoby.IdRoli AND LRoleOsoby.IdOsoby = APrawaDostepu.Id"
                           " AND  IdTypDok = ? AND StanObiekt = 1 AND NazwaUzytk = ?"),
        {m_idTypDok, login});
    // The user is an initiator when a circulation row of this type with StanObiekt 1 has one of
    // his roles; that row's Id_1 becomes the step.
    if (inicjator.next()) {
        m_idObieg = inicjator.value(0).toInt();
        if (!sqlRun(db, QStringLiteral(" SELECT Id FROM LSesDokum  WHERE IdTypDok = ? AND  IdTabeli = ?"),
                    {m_idTypDok, idTabeli})
                 .next()) {
            // An initiator of a document not yet recorded for this key may start its circulation.
            m_stan = MozeInicjowac;
            return;
        }
    }
    // Not an initiator, or the document is recorded already: the latest session of it.
    QSqlQuery sesja = sqlRun(db, QStringLiteral(" SELECT Id, NazwaPlik FROM LSesDokum WHERE IdTypDok = ?"
                                                " AND IdTabeli= ? ORDER BY Id DESC"),
                             {m_idTypDok, idTabeli});
    if (!sesja.next())
        return;
    const int idSesji = sesja.value(0).toInt();
    // The recorded file name replaces the proposed one.
    m_nazwaPliku = sesja.value(1).toString();
    QSqlQuery krok = sqlRun(db, QStringLiteral(" SELECT IdObieg FROM LStanObieg  WHERE IdSesDokum = ?"
                                               " AND Stan = 0 ORDER BY Id"),
                            {idSesji});
    // The open step is the lowest-Id row with Stan 0; when there is none, the state stays Brak.
    if (!krok.next())
        return;
    m_idObieg = krok.value(0).toInt();
    // He may update when one of his roles holds that step's row and the row is not an initiating
    // one (StanObiekt not 1).
    if (sqlRun(db, QStringLiteral(" SELECT LObiegDok.Id FROM LObiegDok, APrawaDostepu, LRoleOsoby "
                                  " WHERE LObiegDok.IdRoli = LRoleOsoby.IdRoli AND LRoleOsoby.IdOsoby = APrawaDostepu.Id"
                                  " AND  LObiegDok.Id = ? AND StanObiekt <> 1 AND NazwaUzytk = ?"),
               {m_idObieg, login})
            .next())
        m_stan = MozeAktualizowac;
}

bool ObiegDokumentow::nazwaBezKatalogu(const QString &nazwa)
{
    if (nazwa.isEmpty() || nazwa == QLatin1String(".") || nazwa == QLatin1String(".."))
        return false;
    // Both separators are refused on every platform, so the name cannot leave the folder.
    for (QChar c : nazwa)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

QString ObiegDokumentow::Katalog(const QSqlDatabase &db, bool zapis)
{
    QString katalog;
    // OPARAM is read only when recording.
    if (zapis)
        katalog = sqlScalar(db, QStringLiteral(" SELECT PathObieg FROM OPARAM ")).toString().trimmed();
    if (katalog.isEmpty() && MyIniFile) {
        katalog = MyIniFile->CzytajStr(QStringLiteral("GLOBAL"), QStringLiteral("pathObieg")).trimmed();
        // The settings file's marker for a missing key counts as empty.
        if (katalog == QLatin1String(TMyIniFile::kBrakKlucza))
            katalog.clear();
    }
    if (katalog.isEmpty())
        katalog = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)
                  + QStringLiteral("/Obieg");
    return katalog;
}

int ObiegDokumentow::rola(const QSqlDatabase &db) const
{
    return sqlScalar(db, QStringLiteral(" SELECT IdRoli FROM LObiegDok WHERE Id= ?"), {m_idObieg}).toInt();
}

void ObiegDokumentow::Inicjuj(QSqlDatabase db, const QString &nadawca)
{
    const int idRoli = rola(db);
    // Both inserts commit, or neither does.
    inTransaction(db, [&] {
        QSqlQuery sesja = sqlRun(db, QStringLiteral(" INSERT INTO LSesDokum VALUES (0, ?, 1, ?, ?) RETURNING Id"),
                                 {m_nazwaPliku, m_idTypDok, m_idTabeli});
        sesja.next();
        // The new session's Id comes from RETURNING, not from a later select.
        const int idSesji = sesja.value(0).toInt();
        sqlRun(db, QStringLiteral(" INSERT INTO LStanObieg VALUES (0, ?, ?, ?, ?, 0, '', 0)"),
               {idSesji, m_idObieg, idRoli, nadawca});
    });
    // The document is recorded once: a second export in this showing records nothing.
    m_stan = Brak;
}

bool ObiegDokumentow::Aktualizuj(QSqlDatabase db)
{
    const int idRoli = rola(db);
    bool zmieniono = false;
    inTransaction(db, [&] {
        const QVariant idSesji =
            sqlScalar(db, QStringLiteral(" SELECT Id FROM LSesDokum WHERE IdTypDok = ? AND IdTabeli= ?"
                                         " AND NazwaPlik = ? ORDER BY Id DESC"),
                      {m_idTypDok, m_idTabeli, m_nazwaPliku});
        // When there is no session under this file name, nothing is written and the result is
        // false.
        if (!idSesji.isValid())
            return;
        QSqlQuery q = sqlRun(db, QStringLiteral(" UPDATE LStanObieg SET Stan = 2  WHERE IdSesDokum = ?"
                                                " AND IdObieg = ? AND IdRoli = ? AND Stan = 0"),
                             {idSesji, m_idObieg, idRoli});
        // Zero rows means the step is no longer open for this role, for example because someone
        // else closed it.
        zmieniono = q.numRowsAffected() > 0;
    });
    if (zmieniono)
        m_stan = Brak;
    return zmieniono;
}

} // namespace brym
