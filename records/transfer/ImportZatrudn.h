#pragma once
// The import of personal and employment data from the employment data file, without
// windows. It runs on the connection inside the transaction its caller holds open (the
// import window keeps one over its whole showing): the clean-up of the employment rows,
// then every line (Rozbior), each refused line listed in the error file; only when every
// line was accepted the release of what a complete file did not name (Uzupdane), the
// staffing recount (ModyfZatrudn) and the normalisation of enterprise periods
// (UzgodnijOStanZatr). The caller commits only when ImportujPlik returned true.

#include "platform/PreparedStatements.h"
#include "platform/WierszeTekstu.h"
#include "records/persons/ZapisOsoby.h"
#include "records/transfer/PlikZatrudnienia.h"
#include "records/employment/ZmianaStanuZatr.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <optional>

class QIODevice;

namespace brym {

struct UstawieniaImportu {
    QSqlDatabase db;
    UkladPliku uklad;
    bool komplet = true;           // the file holds the whole staff (else a supplement)
    QDate dataOdniesienia;         // the main window's reference date
    QString uzytkownik;            // login name for the audit stamps
    int aOsobWysw = 2;             // 0: only the part of the structure the user sees
    int kzs = 2;                   // occupation classification 0, 1, 2
    // Whether the element is in the user's part of the structure (DostepDoElem).
    std::function<bool(int idElementu)> dostepDoElem;
};

// What the import window shows while the run goes on.
class ObserwatorImportu {
public:
    virtual ~ObserwatorImportu() = default;
    virtual void analizaWstepna() {}                   // the clean-up starts
    virtual void czytanieWierszy() {}                  // the lines are read from now on
    virtual void wiersz(int n) { (void)n; }            // line n is being handled
    virtual void modyfikacja(const QString &etykieta, const QString &kod) { (void)etykieta; (void)kod; }
    virtual void bladOdczytu(int n) { (void)n; }       // the file could not be read at line n
};

class ImportZatrudn {
public:
    explicit ImportZatrudn(UstawieniaImportu ustawienia);

    void ustawObserwatora(ObserwatorImportu *o) { m_obserwator = o; }

    // Why a run stopped as a whole, before or between its lines: nothing of it may be kept.
    enum class Przerwanie {
        Brak,
        PustyPlik,        // a complete file without a data line (kBrakDanych)
        UtrataPolaczenia, // the link to the database was lost (the lost-link text)
    };
    static constexpr const char *kBrakDanych =
        "Wczytywany plik nie zawiera żadnego wiersza z danymi.\n\r"
        "Import danych kompletnych zwolniłby wszystkich pracowników, dlatego dane nie zostały wczytane.";

    // The run over an open input device (its lines decoded as WierszeTekstu says; CRLF or
    // LF; blank lines skipped; a read error reported as the description says). Refused
    // lines are written to bledy. Returns whether every line was accepted; then the final
    // steps have run too. False with przerwanie() set when the run stopped as a whole. A
    // database error of the clean-up or of the final steps is thrown (SqlFailure); the
    // caller's transaction must then be rolled back, as after any false.
    bool ImportujPlik(QIODevice &wejscie, QIODevice &bledy);
    // The same over the file's bytes.
    bool ImportujPlik(const QByteArray &dane, QIODevice &bledy);

    Przerwanie przerwanie() const { return m_przerwanie; }
    const QString &tekstPrzerwania() const { return m_tekstPrzerwania; }

    // One line: parses, checks and applies it. False with the message set when refused.
    // A database error is thrown.
    bool Rozbior(const QString &linia, QString &komunikat, int n);

    // The work station a code path leads to (see the description of the format), or 0.
    int ZnajdzStanowisko(const QStringList &kody);

    // Complete data: the release, on the reference date, of what the file did not name.
    void Uzupdane();

    int odrzucone() const { return m_odrzucone; }

    // The error listing's entry of a refused line (three lines, CRLF).
    static QByteArray wpisBledu(const QString &komunikat, const QString &linia);

private:
    bool importujWiersze(const QList<WierszTekstu> &linie, QIODevice &bledy);
    bool przerwij(Przerwanie przyczyna, const QString &tekst);

    struct Osoba {
        int id = 0;
        int plec = 0;
    };
    struct WierszStanowiska {
        QDateTime od;
        QDateTime doDnia; // invalid: open
    };

    bool znajdz(const QStringList &kody, int poziom, int rodzic, int &stanowisko);
    int idZawodu(const QString &kod);
    // The station's counts at its last session before a change of one person's rows there,
    // with the person's own part; nothing when the station is flagged already or has no
    // session.
    struct Obsada {
        LiczbyPlci razem;
        LiczbyPlci osoby;
    };
    std::optional<Obsada> liczPrzed(int idStan, int idOsoby);
    // The counts after the change (the person's part counted again) and the flag.
    void liczPo(int idStan, int idOsoby, const std::optional<Obsada> &przed);
    // The same with the person's part after the change known (osoby).
    void liczPo(int idStan, const std::optional<Obsada> &przed, const LiczbyPlci &osoby);
    DaneOsoby polaOsoby(const WierszDanych &w) const;
    // klucz: a key drawn already for a new person (0: drawn here).
    int zapiszOsobe(const WierszDanych &w, const Osoba &istniejaca, int klucz = 0);
    // A new person's line on a station in one statement: the look-up, and when nobody has
    // the identifier the key and the writes of the person, the enterprise period and the
    // assignment. Nothing when the statement failed before it wrote; otherwise how many
    // persons have the identifier (the last of them in osoba) and, when nobody, the key
    // drawn in osoba.id and how many of the three writes were made (fewer than all when
    // the database refused one).
    struct NowaOsoba {
        static constexpr int kWszystkie = 3;
        int ile = 0;
        Osoba osoba;
        int zapisane = 0;
    };
    std::optional<NowaOsoba> nowaOsobaNaStanowisku(const WierszDanych &w, const QString &kolumna, int idStan,
                                                   int idZawod);
    void zapiszOkresPrzedsiebiorstwa(int idOsoby, const QDate &poczatek, bool nowaOsoba);
    bool zapiszStanowisko(const WierszDanych &w, int idOsoby, bool nowaOsoba, int idStan, int idZawod,
                          QString &komunikat, int n);
    QString prefiks(int n) const;

    UstawieniaImportu m_u;
    // The statements run for every line, prepared once per import.
    PreparedStatements m_sql;
    ZapisOsoby m_osoby{m_sql};          // the person's write, through the statements above
    ObserwatorImportu *m_obserwator = nullptr;
    QHash<QString, int> m_stanowiska;   // resolved code paths of this run
    QHash<QString, int> m_zawody;
    QHash<int, std::optional<QDate>> m_sesje;
    QHash<int, bool> m_oznaczone;       // stations whose staffing flag is set
    QHash<int, LiczbyPlci> m_obsada;    // counts at the last session after the latest change
    int m_odrzucone = 0;
    Przerwanie m_przerwanie = Przerwanie::Brak;
    QString m_tekstPrzerwania;
};

} // namespace brym
