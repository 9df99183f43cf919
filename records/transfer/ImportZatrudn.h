#pragma once
// The import of personal and employment data from the employment data file, without
// windows. It runs on the connection inside the transaction its caller holds open (the
// import window keeps one over its whole showing): the clean-up of the employment rows,
// then every line (Rozbior), each refused line listed in the error file; only when every
// line was accepted the release of what a complete file did not name (Uzupdane), the
// staffing recount (ModyfZatrudn) and the normalisation of enterprise periods
// (UzgodnijOStanZatr). The caller commits only when ImportujPlik returned true.

#include "core/staffing/ZapisOkresow.h"
#include "core/staffing/ZapisPrzypisan.h"
#include "platform/PreparedStatements.h"
#include "platform/WierszeTekstu.h"
#include "records/persons/ZapisOsoby.h"
#include "records/transfer/PlikZatrudnienia.h"
#include "records/employment/ZmianaStanuZatr.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QSet>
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
    QDate dataOdniesienia;         // the session's reference date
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

    // New persons' lines sent to the database in one statement.
    static constexpr int kWierszeBloku = 16;

private:
    bool importujWiersze(const WierszePliku &linie, QIODevice &bledy);
    bool przerwij(Przerwanie przyczyna, const QString &tekst);

    struct Osoba {
        int id = 0;
        int plec = 0;
    };
    // A person's row on a station.
    using WierszStanowiska = OkresNaStanowisku;
    // A line read and checked, and what the statement of persons needs of it.
    struct LiniaImportu {
        int n = 0;
        QString tekst;
        WierszDanych w;
        DaneOsoby dane;
        int idStan = 0;
        int idZawod = 0;
        bool doBloku = false; // on a station of the user's, whose counts were read: the statement may take it
        bool sam = false;     // to be sent alone (a statement of several lines failed)
        // What of the station was read for this line (flag, session, counts): forgotten
        // again when the line goes the one-by-one way, as if it had not been read.
        bool czytanoZnacznik = false;
        bool czytanoSesje = false;
        bool czytanoObsade = false;
    };

    bool znajdz(const QStringList &kody, int poziom, int rodzic, int &stanowisko);
    int idZawodu(const QString &kod);
    // The station's counts at its last session before a change of one person's rows there,
    // with the person's own part (read, or given in osoby); nothing when the station is
    // flagged already or has no session.
    struct Obsada {
        LiczbyPlci razem;
        LiczbyPlci osoby;
    };
    std::optional<Obsada> liczPrzed(int idStan, int idOsoby, const std::optional<LiczbyPlci> &osoby = {});
    // The counts after the change (the person's part counted again) and the flag.
    void liczPo(int idStan, int idOsoby, const std::optional<Obsada> &przed);
    // The same with the person's part after the change known (osoby).
    void liczPo(int idStan, const std::optional<Obsada> &przed, const LiczbyPlci &osoby);
    // The part of a person of sex plec in a station's counts at the date, from the rows.
    static LiczbyPlci czescOsoby(const QList<WierszStanowiska> &wiersze, const QDate &data, int plec);
    DaneOsoby polaOsoby(const WierszDanych &w) const;
    // klucz: a key drawn already for a new person (0: drawn here).
    int zapiszOsobe(const DaneOsoby &dane, const Osoba &istniejaca, int klucz = 0);

    // The steps of a line: read and checked (false with the message when refused); its
    // station found and read (doBloku; a lost link thrown, any other failure left to the
    // statements one by one); the rest after the statement of persons told what it
    // did (nothing: it did not run), one by one.
    bool czytaj(const QString &linia, int n, LiniaImportu &l, QString &komunikat);
    void stanowiskoLinii(LiniaImportu &l);
    void zapomnijOdczyty(const LiniaImportu &l);
    // What the statement of persons did for a line: how many persons have the identifier
    // (the last of them in osoba); for nobody the key drawn in osoba.id and how many of the
    // three writes (person, enterprise period, assignment) were made; for one person how
    // many of the two writes (the person's values, the enterprise period) were made, and
    // when both were, the person's rows on the station. Fewer writes than all: the database
    // refused the next one.
    struct NowaOsoba {
        static constexpr int kWszystkie = 3;
        static constexpr int kWszystkieIstniejacej = 2;
        int ile = 0;
        Osoba osoba;
        int zapisane = 0;
        std::optional<QList<WierszStanowiska>> wiersze;
        bool gotowa() const { return ile == 0 && zapisane == kWszystkie; }
    };
    // The statement over lines in order (each sees the writes of those before it), stopped
    // after the first line that is not a new person written whole: what it did for each line
    // it reached. A failure before its writes throws SqlFailure; nothing is written then.
    QList<NowaOsoba> blokOsob(const QList<LiniaImportu> &linie);
    const QString &tekstBloku(const DaneOsoby &dane, int wierszy);
    bool dokoncz(LiniaImportu &l, const std::optional<NowaOsoba> &nowa, QString &komunikat);
    // What dokoncz knows of a line's person: the person found (id 0: none), how many persons
    // have the identifier (-1: not looked up yet), the key the statement drew for a new
    // person, the writes of the line it made before the database refused one, and the
    // person's rows on the station it read.
    struct OsobaLinii {
        Osoba osoba;
        int ile = -1;
        int klucz = 0;
        int zapisane = 0;
        std::optional<QList<WierszStanowiska>> wiersze;
    };
    static OsobaLinii osobaZBloku(const std::optional<NowaOsoba> &nowa);
    // The steps of a line one by one. The look-up of the person by the identifier (refused
    // when several have it); the line's station and the user's access to it (idStan 0: a
    // line without one); the person's values and enterprise period (the writes the statement
    // did not make, the one it was refused made alone to be refused with its own text);
    // the person's rows on the station, or without a station on every station.
    bool znajdzOsobe(const LiniaImportu &l, OsobaLinii &o, QString &komunikat);
    bool stanowiskoOsoby(const LiniaImportu &l, const Osoba &osoba, int &idStan, QString &komunikat);
    int zapiszOsobeLinii(const LiniaImportu &l, const OsobaLinii &o);
    bool zapiszBezStanowiska(const LiniaImportu &l, const Osoba &osoba, int idOsoby, QString &komunikat);
    bool zapiszNaStanowisku(const LiniaImportu &l, const OsobaLinii &o, int idOsoby, int idStan, int idZawod,
                            const std::optional<Obsada> &przed, QString &komunikat);
    // The counts after a person just added, whose only row on the station is the line's.
    void liczPoNowej(const WierszDanych &w, int idStan, const std::optional<Obsada> &przed);
    // A line alone: the statement of one line, then the rest one by one (a lost link thrown).
    bool pojedynczo(LiniaImportu &l, QString &komunikat);
    // Parsed lines in order: new persons gathered into blocks, any other line alone.
    void dolacz(QList<LiniaImportu> kolejka);
    // Sends the gathered lines; returns those after the line the statement stopped at.
    QList<LiniaImportu> wyslij();
    // A step of line n; its refusal (false, or an error) goes to the listing. A lost link
    // ends the run (thrown as Zerwanie).
    void krok(int n, const QString &linia, const std::function<bool(QString &komunikat)> &f);
    struct Zerwanie {
        QString tekst;
    };
    [[noreturn]] void zerwane(const SqlFailure &e) const;
    // The keys of the persons this run added as one range, when no other person's key (nor a
    // period of one) lies in it; an empty range otherwise.
    std::pair<int, int> zakresNowych();
    bool zerwanie(const SqlFailure &e) const;

    QString prefiks(int n) const;

    UstawieniaImportu m_u;
    // The statements run for every line, prepared once per import.
    PreparedStatements m_sql;
    ZapisOsoby m_osoby{m_sql};          // the person's write, through the statements above
    ZapisPrzypisan m_przypisania{m_sql}; // the rows on stations
    ZapisOkresow m_okresy{m_sql};       // the enterprise periods
    ObserwatorImportu *m_obserwator = nullptr;
    QHash<QString, int> m_stanowiska;   // resolved code paths of this run
    QHash<QString, int> m_zawody;
    QHash<int, std::optional<QDate>> m_sesje;
    QHash<int, bool> m_oznaczone;       // stations whose staffing flag is set
    QHash<int, LiczbyPlci> m_obsada;    // counts at the last session after the latest change
    // Persons the statement of persons added in this run: their rows go in unmarked, being
    // confirmed by the file whole (the release of a complete import passes them by).
    QSet<int> m_nowe;
    int m_odrzucone = 0;
    QIODevice *m_bledy = nullptr;
    QList<LiniaImportu> m_blok;         // new persons' lines not sent yet
    // The statement's texts by its number of lines, for one set of columns.
    QStringList m_kolumnyBloku;
    QString m_identyfikatorBloku;
    QHash<int, QString> m_tekstyBloku;
    Przerwanie m_przerwanie = Przerwanie::Brak;
    QString m_tekstPrzerwania;
};

} // namespace brym
