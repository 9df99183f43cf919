/*
 * Compares a module's version number, taken from a fixed table, with the number the AWersjaMod
 * table stores for it. A lower or missing stored number is raised to the required one and the
 * module is let through. A higher one is refused with a message.
 */
#include "core/login/WersjaModulu.h"

#include "core/connection/GlownaBazaDanych.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"

#include <QList>
#include <QPair>

namespace brym {

int wymaganaWersjaModulu(const QString &modul)
{
    static const QList<QPair<QString, int>> tabela = {
        {QStringLiteral("zavevuziz"), 1}, {QStringLiteral("roviduv"), 2},
        {QStringLiteral("vaveriz"), 1},   {QStringLiteral("vadozad"), 1},
        {QStringLiteral("virevar"), 1},   {QStringLiteral("brymprawa"), 1},
        {QStringLiteral("brymanal"), 1},  {QStringLiteral("brymbadania"), 1},
        {QStringLiteral("brymobieg"), 1}, {QStringLiteral("brymsynch"), 1},
    };
    for (const auto &[nazwa, numer] : tabela)
        if (nazwa == modul)
            return numer;
    // Any name not in the table needs 0, so a stored number above 0 refuses it.
    return 0;
}

bool SprawdzWersjeModulu(const QString &modul)
{
    const QSqlDatabase db = GlownaBazaDanych();
    const int wymagany = wymaganaWersjaModulu(modul);
    const QVariant zapisany =
        sqlScalar(db, QStringLiteral(" SELECT Numer FROM AWersjaMod WHERE Modul= ?"), {modul});
    // A missing record is reported but then counts as 0, which takes the update branch below.
    if (!zapisany.isValid())
        Messages::information(QStringLiteral(" Brak możliwości sprawdzenia wersji modułu! \n\r "
                                             "Skontaktuj się z administratorem systemu BRYM. "));
    const int numer = zapisany.isValid() ? zapisany.toInt() : 0;
    // With roviduv (required 2): stored 1 is updated to 2 and passes, stored 3 is refused, stored
    // 2 passes.
    if (numer < wymagany) {
        sqlRun(db, QStringLiteral(" UPDATE AWersjaMod SET Numer = ? WHERE Modul= ?"),
               {wymagany, modul});
        return true;
    }
    if (numer > wymagany) {
        Messages::information(QStringLiteral(" Wykryto niewłaściwą (niezaktualizowaną) wersję "
                                             "modułu! \n\r Skontaktuj się z administratorem "
                                             "systemu BRYM. "));
        return false;
    }
    return true;
}

} // namespace brym
