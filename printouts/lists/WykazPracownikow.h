#pragma once
// The employee lists ("Wykaz pracowników"): the persons employed on a date in a part of the
// structure, by work station (TRpWykPracow), by name (TRpWykPracowWgNazw, landscape) or,
// without any structure, the persons employed in the enterprise who hold no work-station
// assignment valid on the date (TRpWykPracow in its variant without assignment).
//
// WykazPracownikow builds the queries of a run from the choices and owns what the run
// made (the order table, the Id table, the datasets); the window only collects choices.

#include "printouts/pipeline/RaportModulu.h"
#include "printouts/pipeline/TabeleWydruku.h"
#include "printouts/pipeline/WidoczneStanowiska.h"
#include "printouts/pipeline/ZapytaniaWydruku.h"
#include "printouts/dataset/RpSqlDataSet.h"

#include <QDate>
#include <QHash>
#include <QString>
#include <memory>

namespace brym {

// Identifier choices: which of PESEL, NIP, NEP print.
struct IdentyfikatoryWykazu {
    bool pesel = true;
    bool nip = false;
    bool nep = true;
};

// The heading of the identifier column: the chosen names joined by " / ".
QString NaglowekIdentyfikatorow(const IdentyfikatoryWykazu &wybor);
// A person's identifiers: each chosen value ("-" when empty) joined by " / ".
QString IdentyfikatoryOsoby(const IdentyfikatoryWykazu &wybor, const QString &pesel,
                            const QString &nip, const QString &nep);
// The heading of a station under the chosen element: the station's structure path with the
// element's path cut off in front and without the station's own line, line k indented by
// 4 × k blanks, lines joined by CR (a caption's line break). Paths as SciezkaStruktury gives them (each name
// ended by "\r").
QString NaglowekStruktury(const QString &sciezkaElementu, const QString &sciezkaStanowiska);

// The report by work station and, with bezPrzydzialu, the list of persons without
// assignment (the same page parts, the headings without the station column).
class TRpWykPracow : public TRpRaportModulu {
    Q_OBJECT
public:
    explicit TRpWykPracow(bool bezPrzydzialu, QObject *owner = nullptr);

    const bool BezPrzydzialu;
    TRpChildBand *childBandTyt;
    TRpLabel *lTytul;
    TRpLabel *lTytNazw;
    TRpBand *ChildBandPrac;        // column headings of the variant, on every page
    TRpLabel *rplNumery;
    TRpLabel *rplDataZatrNagl;
    TRpLabel *rpCzas;
    TRpBand *bStrukt = nullptr;     // detail (by station)
    TRpLabel *lSkrotNazwa = nullptr;
    TRpSubDetail *bStanow = nullptr;
    TRpLabel *lNazwaStan = nullptr;
    TRpSubDetail *bPracow = nullptr;
    TRpBand *bPracowBez = nullptr;  // detail (without assignment)
    TRpLabel *lNazwa;
    TRpLabel *rplIdentPracow;
    TRpLabel *rpdbDataZAtr;
};

class TRpWykPracowWgNazw : public TRpRaportModulu {
    Q_OBJECT
public:
    explicit TRpWykPracowWgNazw(QObject *owner = nullptr);

    TRpChildBand *childBandTyt;
    TRpLabel *lTytul;
    TRpLabel *lTytNazw;
    TRpBand *ChildBandPrac;        // column headings, on every page
    TRpLabel *rplNumery;
    TRpLabel *rplDataZatrNagl;
    TRpLabel *rpCzas;
    TRpBand *bPracow;
    TRpLabel *lNazwaStan;
    TRpLabel *lNazwa;
    TRpLabel *rplIdentPracow;
    TRpLabel *rpdbDataZAtr;
};

class WykazPracownikow {
public:
    enum Wariant { WgStanowisk = 0, WgNazw = 1, BezPrzydzialu = 2 };

    struct Wybor {
        Wariant wariant = WgStanowisk;
        QDate data;                   // "Dane na dzień"
        QString listaStanowisk;       // stations under the chosen element ("-1" for none)
        int idKorzenia = 0;           // level-0 ancestor of the chosen element
        QString sciezkaElementu;      // SciezkaStruktury of the chosen element
        bool opcjaOperacyjni = false;
        bool cywilni = true;
        bool operacyjni = true;
        IdentyfikatoryWykazu identyfikatory;
        bool dataZatrudnienia = true;
        bool wieloStanowisk = false;  // by name: only persons on two or more stations
    };

    // The report forms are kept by the caller (created on first use).
    WykazPracownikow(TRpWykPracow &wgStanowisk, TRpWykPracow &bez, TRpWykPracowWgNazw &wgNazw);
    ~WykazPracownikow();

    // Builds the tables and queries of the run and opens them. Throws SqlFailure when a
    // table cannot be made; false when a query does not open (the caller shows
    // " Źle zaznaczono składniki do wydruku").
    bool przygotuj(const Wybor &wybor);
    // The error of the query that did not open.
    QString blad() const { return m_blad; }
    // The report form of the prepared variant.
    TRpRaportModulu &raport() const;
    // Lets the queries go and drops the tables.
    void zakoncz();

    // Statement texts of a variant (for the tests and the benchmark).
    static QString sqlStanPracow(const QString &tabelaKolejnosci, const FiltrElementow &filtr,
                                 const QString &typPrac);
    static QString sqlStanow(const QString &typPrac);
    static QString sqlPracowStanowiska(const QString &typPrac);
    static QString sqlPracowWgNazw(const FiltrElementow &filtr, const QString &typPrac,
                                   bool wieloStanowisk);
    // widoczne: the condition on "P.IdStan" of a user who sees part of the structure (the
    // persons once assigned to one of his stations), empty for one who sees all.
    static QString sqlPracowBez(const QString &typPrac, const QString &widoczne = {});

private:
    RpSqlDataSet *zapytanie(const QString &nazwa, const QString &sql);
    void ustawWspolne(TRpRaportModulu &raport, TRpLabel *lTytul, TRpLabel *lTytNazw,
                      TRpLabel *rplNumery, TRpLabel *rplDataZatrNagl, TRpLabel *rpCzas,
                      TRpLabel *rpdbDataZAtr, const QString &tytul, bool zeSciezka);

    TRpWykPracow &m_wgStanowisk;
    TRpWykPracow &m_bez;
    TRpWykPracowWgNazw &m_wgNazw;
    Wybor m_wybor;
    // The tables and queries of the prepared run, on the report of its variant.
    std::unique_ptr<ZapytaniaWydruku> m_zapytania;
    RpSqlDataSet *m_stanPracow = nullptr;
    RpSqlDataSet *m_stanow = nullptr;
    RpSqlDataSet *m_pracow = nullptr;
    QString m_poprzedniNaglowek;
    QHash<int, QString> m_sciezki; // station -> structure path
    QString m_blad;
};

} // namespace brym
