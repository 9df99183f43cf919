#pragma once
// Column widths of the lists: a column is at least as wide as its title, drawn bold as the
// header draws the title of the current column, so no title is ever cut.

class QTableView;

namespace brym {

// The width a column's title needs in view's header (bold, with the header's margins).
int szerokoscTytulu(const QTableView &widok, int kolumna);
// Widens the column to its title's width when it is narrower; a wider column stays.
void poszerzDoTytulu(QTableView &widok, int kolumna);

} // namespace brym
