#pragma once
// How the rest of the program reaches the personal-data window: the environment of the
// person windows filled from the main window, the login and the options, and the opener
// that the main window's personal-data button runs (the button takes and releases the
// function locks around it).

#include "records/shared/UruchomOkno.h"

#include <QList>

class QTreeWidget;
class QTreeWidgetItem;

namespace brym {

struct WezelStruktury;

// Fills srodowiskoOsob() from the shared connection, frmStanowiska (reference date, tree,
// selected node), frmLogowanie (login name, rights), the options and the person edit
// sessions of this computer. Missing windows leave their part at the defaults.
void wypelnijSrodowiskoOsob();

// The nodes of a structure tree, parents before their children; *wybrany gets the index
// of the node given as selected (-1 when it is not in the tree).
QList<WezelStruktury> wezlyDrzewa(const QTreeWidget *drzewo, const QTreeWidgetItem *wybrany,
                                  int *indeksWybranego);

// Registers the opener of the personal-data window (argument: whether the full-access
// function was already held, which makes editing unavailable).
void zarejestrujOknaDanychOsobowych(UruchomOkno uruchom = uruchomModalnie);

} // namespace brym
