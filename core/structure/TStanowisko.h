#pragma once
// One work station: its OStanow row and, on demand, its employees on the reference date.

#include <QDate>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <optional>

// One line of a station's employee list: "Nazwisko Imie" and the person's IdOsoby.
struct TPracownikStanowiska {
    QString tekst;
    int idOsoby = 0;
};

class TStanowisko {
public:
    // A new station: Id -1, MaKontyn "N", IDKontynStan 0, Blokada 0, not stored.
    TStanowisko();
    // A station read from its row: stored.
    TStanowisko(int id, const QString &lokalizacja, const QString &numerRej,
                const QString &maKontyn, int idKontynStan, const QString &opis, int zapas,
                int blokada);

    int Id = -1;
    QString Lokalizacja;
    QString NumerRej;
    QString MaKontyn = QStringLiteral("N");
    int IDKontynStan = 0;
    QString Opis;
    int Zapas = 0; // spare integer, set to 0 by every load and never written
    bool Zapisany = false;
    int Blokada = 0;

    // The employees on the session's reference date, loaded on the first call.
    const QList<TPracownikStanowiska> &Pracownicy();
    // (Re)loads the employees on the reference date (or on the given date).
    void WczytajPracownikow(std::optional<QDate> data = std::nullopt);

    // Writes the station; a new one is inserted under nowyId with a closed edit session.
    // An update that finds no row inserts the row again under its Id.
    // Throws brym::SqlFailure; runs inside the caller's transaction when one is open.
    void Zapisz(int nowyId);

private:
    std::optional<QList<TPracownikStanowiska>> m_pracownicy;
};
