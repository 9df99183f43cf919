#pragma once
// How the rest of the program reaches the personal-data window: the environment of the
// person windows filled from the session, the main tree and the options, and the opener
// that the main window's personal-data button runs (the button takes and releases the
// function locks around it).

#include "records/shared/UruchomOkno.h"

#include <QList>

class QTreeWidget;
class QTreeWidgetItem;

namespace brym {

struct WezelStruktury;

// Fills srodowiskoOsob() from the shared connection, the session (reference date, login
// name, rights), the main tree (StrukturaDrzewa::glowneDrzewo) with the node of the element
// idWybranego selected, the options and the person edit sessions of this computer. No main
// tree or nobody logged in leaves that part at the defaults.
void wypelnijSrodowiskoOsob(int idWybranego = -1);

// The nodes of a structure tree, parents before their children; *wybrany gets the index
// of the node given as selected (-1 when it is not in the tree).
QList<WezelStruktury> wezlyDrzewa(const QTreeWidget *drzewo, const QTreeWidgetItem *wybrany,
                                  int *indeksWybranego);

// Registers the opener of the personal-data window (arguments: whether the full-access
// function was already held, which makes editing unavailable; the Id of the element selected
// in the main tree, -1 or none for no selection).
void zarejestrujOknaDanychOsobowych(UruchomOkno uruchom = uruchomModalnie);

} // namespace brym
