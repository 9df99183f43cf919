#pragma once
// Sizes fitted to what a control shows: a list as wide as its widest entry, a picture
// control shaped to the logo it holds, a table column at least as wide as its title (drawn
// bold, as the header draws the title of the current column, so no title is ever cut).

class QLabel;
class QListWidget;
class QSize;
class QTableView;

namespace brym {

int SzerokoscListy(const QListWidget *lista);
// Resizes and centres the picture control for a picture of the given size.
void DopasujLogo(QLabel *kontrolka, const QSize &obraz, bool waski);

// The width a column's title needs in view's header (bold, with the header's margins).
int szerokoscTytulu(const QTableView &widok, int kolumna);
// Widens the column to its title's width when it is narrower; a wider column stays.
void poszerzDoTytulu(QTableView &widok, int kolumna);

} // namespace brym
