#pragma once
// Remembers the position and size of a window and of up to two of its components in the
// layout file "zavevuziz.ini" of the program's folder: one section per window (its
// objectName), keys "<name>.Top", ".Left", ".Width", ".Height" and "<name>.ClassName".
// The module's windows restore and save through their form member (core/settings/FormaOkna.h):
// restored where the constructor asks, saved when the window goes.

#include <QString>

class QScreen;
class QWidget;

namespace brym {

QString plikUkladu();

// Restores what the layout file holds for the window and its components (found by
// objectName); -9999 and unknown names are ignored; a window that would lie wholly or partly
// off the screens is placed on a screen (umiescNaEkranie).
void OdtworzRozmiary(QWidget *okno);
// A window whose frame lies wholly or partly off the available area of the screens moves
// onto the nearest screen's available area (the screen holding most of it, else the one
// nearest to its centre), as little as it takes, shrunk to that area when larger. A window
// wholly on the screens, also one spanning two of them, stays where it is. The frame the
// window manager adds is known only once the window is on the screen: a window placed before
// that is placed again as soon as its frame is known (ramkaNaEkranach, MiejsceNaEkranie.h).
void umiescNaEkranie(QWidget *okno);
// Centres the window with its frame on the available area of the screen (the primary one
// when none is given), shrunk to that area when larger; again once its frame is known.
void wysrodkujNaEkranie(QWidget *okno, const QScreen *ekran = nullptr);
// From its first hiding on, the window shows again where it was hidden. A dialog is otherwise
// centred over its parent at every showing, the first time without the frame the window
// manager adds (not known before the window is on the screen), so it would move by the frame
// after its first close, and a place the user gave it would be lost.
void trzymajPolozenie(QWidget *okno);
// Saves the window and the given components (each may be null).
void ZapiszRozmiary(QWidget *okno, QWidget *komponent1 = nullptr, QWidget *komponent2 = nullptr);

// While set, neither restore nor save does anything (set by the reset of window sizes).
void ustawPominUklad(bool pomin);
bool pominUklad();

// Deletes per-user copies of a layout file kept by file virtualisation. There is no such
// virtualisation on this platform, so there is nothing to delete.
void UsunKopieVirtualStore(const QString &nazwaPliku);

} // namespace brym
