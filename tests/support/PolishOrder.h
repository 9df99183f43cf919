#pragma once
// The table of the Polish alphabetical order that every list by name must give.

#include <QString>
#include <QStringList>

namespace brym::test {

// Surnames in Polish alphabetical order: each Polish letter after its base letter, letter case
// ignored, a shorter text before the longer one it begins, spaces and hyphens before digits,
// digits before letters.
inline const QStringList kNazwiskaPolskie = {
    QStringLiteral("Adamczyk"),  QStringLiteral("adamiak"),   QStringLiteral("Azarewicz"),
    QStringLiteral("Ąbek"),      QStringLiteral("Baran"),     QStringLiteral("Bąk"),
    QStringLiteral("bąkowski"),  QStringLiteral("Bober"),     QStringLiteral("Cichy"),
    QStringLiteral("Czajka"),    QStringLiteral("Ćwik"),      QStringLiteral("ćwikła"),
    QStringLiteral("Ezop"),      QStringLiteral("Ęcki"),      QStringLiteral("Kowal"),
    QStringLiteral("Kowalczyk"), QStringLiteral("kowalska"),  QStringLiteral("Kowalski"),
    QStringLiteral("Lis"),       QStringLiteral("Lizak"),     QStringLiteral("Łabędź"),
    QStringLiteral("łuczak"),    QStringLiteral("Nowak"),     QStringLiteral("Nowak 10"),
    QStringLiteral("Nowak 2"),   QStringLiteral("Nowak-Kos"), QStringLiteral("Nowakowski"),
    QStringLiteral("Nurek"),     QStringLiteral("Ńuk"),       QStringLiteral("Oleś"),
    QStringLiteral("Ozga"),      QStringLiteral("Ósmy"),      QStringLiteral("Sołtysiak"),
    QStringLiteral("Szulc"),     QStringLiteral("śliwińska"), QStringLiteral("Świątek"),
    QStringLiteral("Zając"),     QStringLiteral("zalewska"),  QStringLiteral("Zieliński"),
    QStringLiteral("Źrebiec"),   QStringLiteral("źródło"),    QStringLiteral("Żak"),
    QStringLiteral("żurawska"),
};

} // namespace brym::test
