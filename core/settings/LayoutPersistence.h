#pragma once
// Remembers the position and size of a window and of up to two of its components in the
// layout file "zavevuziz.ini" of the program's folder: one section per window (its
// objectName), keys "<name>.Top", ".Left", ".Width", ".Height" and "<name>.ClassName".
// The module's windows restore and save through their form member (core/settings/FormaOkna.h):
// restored where the constructor asks, saved when the window goes.

#include <QString>

class QWidget;

namespace brym {

QString plikUkladu();

// Restores what the layout file holds for the window and its components (found by
// objectName); -9999 and unknown names are ignored; a window that would lie off every
// screen is brought back onto the screen.
void OdtworzRozmiary(QWidget *okno);
// Saves the window and the given components (each may be null).
void ZapiszRozmiary(QWidget *okno, QWidget *komponent1 = nullptr, QWidget *komponent2 = nullptr);

// While set, neither restore nor save does anything (set by the reset of window sizes).
void ustawPominUklad(bool pomin);
bool pominUklad();

// Deletes per-user copies of a layout file kept by file virtualisation. There is no such
// virtualisation on this platform, so there is nothing to delete.
void UsunKopieVirtualStore(const QString &nazwaPliku);

} // namespace brym
