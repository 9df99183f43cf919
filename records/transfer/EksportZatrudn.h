#pragma once
// The export of employed persons without windows: every person with an open period in the
// enterprise, one line per current assignment to a work station (a person without one only
// when the user sees all persons), in the layout of the employment data file. All lines
// are built and checked before anything is written; the file is then written whole
// (Windows-1250, CRLF) or not at all.

#include "records/transfer/PlikZatrudnienia.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>

namespace brym {

struct UstawieniaEksportu {
    QSqlDatabase db;
    UkladPliku uklad;
    int aOsobWysw = 2;   // 0: only stations in the user's part of the structure
    int kzs = 2;         // occupation classification 0, 1, 2
    // Whether the station is in the user's part of the structure (StanowiskoWidoczne).
    std::function<bool(int idStanowiska)> stanowiskoWidoczne;
};

struct EksportZatrudnionych {
    QStringList linie;
    // Persons whose line cannot be carried by the format, each with the reason; when any,
    // nothing may be written.
    QStringList odrzuceni;
};

// The lines; postep gets the number of each line built. Throws SqlFailure.
EksportZatrudnionych Zapis(const UstawieniaEksportu &u, const std::function<void(int)> &postep = {});

// The codes of the element and its ancestors from the top element down.
QStringList SciezkaKodow(const QSqlDatabase &db, int idElementu);

// Writes the lines in Windows-1250, each ended by CRLF, replacing the file only when all
// of it was written. False when it could not be.
bool zapiszLinie(const QString &sciezka, const QStringList &linie);

} // namespace brym
