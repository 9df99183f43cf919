#pragma once
// What the personal-data windows read from the rest of the program: the shared connection,
// the session's reference date, the main window's structure tree and selected node, the
// logged-in user's name and rights, the options, and the person edit-session routines. The opener of the
// windows fills it before each showing; tests fill it directly.

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

namespace brym {

// One node of the main window's structure tree (parents come before their children).
struct WezelStruktury {
    int id = 0;
    int idRodzica = 0;     // parent element's Id, 0 at the top
    int nrPoz = 0;         // level
    int typ = 0;           // 0 element, 1 work station
    QString kod;
    QString skrotNazwa;
    QString tekst;         // the node's text in the tree
};

struct SrodowiskoOsob {
    QSqlDatabase db;
    QDate dataOdniesienia;
    QString uzytkownik;        // login name for the audit stamps
    int aOsobWysw = 2;         // 2: sees all persons
    int aOsob = 2;             // 0 none, 1 view only, 2 full
    int identPracow = 1;       // identifiers in use: 1 PESEL, 2 NIP, 4 NEP
    int unikPracow = 1;        // required unique identifier: 1 PESEL, 2 NIP, 3 NEP
    bool operacyjni = false;   // settings section "Operacyjni" present
    QList<WezelStruktury> drzewo;
    int wybranyWezel = -1;     // index in drzewo of the main window's selected node
    // Person edit session: true when another computer holds it (the user has been told).
    std::function<bool(int idOsoby)> zablokujOsobe;
    std::function<void(int idOsoby)> odblokujOsobe;

    // Work stations in the subtree of the node (the node itself when it is one).
    QList<int> stanowiskaWezla(int indeks) const;
    // Index of the node of the element with that Id, or -1.
    int indeksElementu(int id) const;
};

// The environment the windows use.
SrodowiskoOsob &srodowiskoOsob();

// Identifier named by OPARAM.UnikPracow: "PESEL", "NIP", "NEP", or empty for another value.
QString nazwaIdentyfikatora(int unikPracow);

} // namespace brym
