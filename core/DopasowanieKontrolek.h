#pragma once
// Sizes fitted to what a control shows: a list as wide as its widest entry, a picture
// control shaped to the logo it holds.

class QLabel;
class QListWidget;
class QSize;

namespace brym {

int SzerokoscListy(const QListWidget *lista);
// Resizes and centres the picture control for a picture of the given size.
void DopasujLogo(QLabel *kontrolka, const QSize &obraz, bool waski);

} // namespace brym
