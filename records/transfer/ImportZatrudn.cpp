#include "records/transfer/ImportZatrudn.h"

#include "core/settings/ProgramState.h"
#include "platform/SqlRun.h"
#include "platform/WierszeTekstu.h"
#include "platform/firebird/FbApi.h"
#include "records/persons/PolaOsoby.h"
#include "records/transfer/PlikiRobocze.h"
#include "records/employment/PorzadkowanieZatrudn.h"

#include <QBuffer>
#include <QIODevice>

#include <algorithm>
#include <stdexcept>

namespace brym {

namespace {

QVariant wartoscDaty(const QDate &d)
{
    return d.isValid() ? QVariant(QDateTime(d, QTime(0, 0))) : QVariant(QMetaType(QMetaType::QDateTime));
}

QDate jakoData(const QVariant &v) { return v.isNull() ? QDate() : v.toDateTime().date(); }

QString kolumnaIdentyfikatora(int numerPola)
{
    switch (numerPola) {
    case pole::Pesel: return QStringLiteral("Pesel");
    case pole::NIP: return QStringLiteral("NIP");
    case pole::NEP: return QStringLiteral("NEP");
    default: return {};
    }
}

QString brakInformacji(int n)
{
    return QStringLiteral("Błąd danych: brak informacji w bazie o zatrudnieniu pracownika, który opisany jest w wierszu nr: ")
        + QString::number(n);
}

} // namespace

ImportZatrudn::ImportZatrudn(UstawieniaImportu ustawienia) : m_u(std::move(ustawienia)), m_sql(m_u.db) {}

QString ImportZatrudn::prefiks(int n) const
{
    return QStringLiteral("Błąd w wierszu nr :") + QString::number(n);
}

QByteArray ImportZatrudn::wpisBledu(const QString &komunikat, const QString &linia)
{
    // Three lines per entry, whatever line breaks the database's error text or the line held.
    QString jednaLinia = komunikat;
    jednaLinia.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    jednaLinia.replace(QLatin1Char('\n'), QLatin1Char(' '));
    jednaLinia.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return (widocznyWiersz(jednaLinia) + QStringLiteral(" : \r\n      ") + widocznyWiersz(linia)
            + QStringLiteral("\r\n \r\n"))
        .toUtf8();
}

bool ImportZatrudn::ImportujPlik(QIODevice &wejscie, QIODevice &bledy)
{
    m_odrzucone = 0;
    m_przerwanie = Przerwanie::Brak;
    m_tekstPrzerwania.clear();
    const OdczytWierszy odczyt = czytajWiersze(wejscie);
    if (odczyt.bladOdczytu) {
        // Nothing of a file that cannot be read whole is imported.
        const int n = int(odczyt.wiersze.size()) + 1;
        if (m_obserwator)
            m_obserwator->bladOdczytu(n);
        bledy.write(wpisBledu(QStringLiteral("Błąd odczytu z pliku"), QString()));
        m_odrzucone = 1;
        return false;
    }
    return importujWiersze(odczyt.wiersze, bledy);
}

bool ImportZatrudn::ImportujPlik(const QByteArray &dane, QIODevice &bledy)
{
    QBuffer wejscie;
    wejscie.setData(dane);
    wejscie.open(QIODevice::ReadOnly);
    return ImportujPlik(wejscie, bledy);
}

bool ImportZatrudn::przerwij(Przerwanie przyczyna, const QString &tekst)
{
    m_przerwanie = przyczyna;
    m_tekstPrzerwania = tekst;
    return false;
}

bool ImportZatrudn::importujWiersze(const QList<WierszTekstu> &linie, QIODevice &bledy)
{
    m_stanowiska.clear();
    m_zawody.clear();
    m_sesje.clear();
    m_oznaczone.clear();
    m_obsada.clear();

    // A complete file that names nobody would release every employee.
    if (m_u.komplet && std::all_of(linie.begin(), linie.end(), [](const WierszTekstu &w) { return w.pusty(); }))
        return przerwij(Przerwanie::PustyPlik, QString::fromUtf8(kBrakDanych));

    if (m_obserwator)
        m_obserwator->analizaWstepna();
    PorzadkujZatrudn(m_u.db);
    m_osoby.zajmijStraz(); // held to the caller's commit: no window adds a person meanwhile
    if (m_obserwator)
        m_obserwator->czytanieWierszy();

    int n = 0;
    for (const WierszTekstu &wiersz : linie) {
        ++n;
        if (wiersz.pusty())
            continue;
        const QString &linia = wiersz.tekst;
        if (m_obserwator)
            m_obserwator->wiersz(n);
        QString komunikat;
        bool przyjety = false;
        try {
            if (!wiersz.blad.isEmpty())
                komunikat = prefiks(n) + QStringLiteral(" - ") + wiersz.blad;
            else
                przyjety = Rozbior(linia, komunikat, n);
        } catch (const SqlFailure &e) {
            // With the link gone the transaction is gone too: no later line can be written,
            // and each would only try to attach again.
            if (fb::isConnectionLost(e.error()) || fb::isConnectionBroken(m_u.db))
                return przerwij(Przerwanie::UtrataPolaczenia,
                                fb::isConnectionLost(e.error())
                                    ? e.text()
                                    : connectionLostText() + QStringLiteral("\n\r") + e.text());
            komunikat = prefiks(n) + QStringLiteral(" - ") + e.text();
        } catch (const std::exception &e) {
            komunikat = prefiks(n) + QStringLiteral(" - ") + QString::fromUtf8(e.what());
        }
        if (!przyjety) {
            ++m_odrzucone;
            bledy.write(wpisBledu(komunikat, linia));
        }
    }
    if (m_odrzucone > 0)
        return false;

    if (m_u.komplet) {
        Uzupdane();
    } else {
        // The marks of a supplement confirm nothing: cleared once the lines are in.
        m_sql.run(QStringLiteral("UPDATE OPracow SET Stat = 0 WHERE Stat = 1"));
        m_sql.run(QStringLiteral("UPDATE OStanZatr SET Stat = 0 WHERE Stat = 1"));
    }
    ModyfZatrudn(m_u.db, m_u.dataOdniesienia, [this](const QString &etykieta, const QString &kod) {
        if (m_obserwator)
            m_obserwator->modyfikacja(etykieta, kod);
    });
    UzgodnijOStanZatr(m_u.db);
    return true;
}

bool ImportZatrudn::Rozbior(const QString &linia, QString &komunikat, int n)
{
    WierszDanych w;
    komunikat = czytajWiersz(linia, n, m_u.uklad, w);
    if (const QString odmowa = komunikat.isEmpty() ? odmowaDanychOsoby(polaOsoby(w)) : QString(); !odmowa.isEmpty())
        komunikat = prefiks(n) + QStringLiteral(" - ") + odmowa;
    if (!komunikat.isEmpty())
        return false;

    // The person, by the identifier of persons.
    const int poleId = m_u.uklad.poleIdentyfikatora();
    const QString kolumna = kolumnaIdentyfikatora(poleId);
    if (kolumna.isEmpty() || w.tekst(poleId).isEmpty()) {
        komunikat = prefiks(n) + QStringLiteral(" na pozycji : ") + QString::number(poleId) + QStringLiteral(" (")
            + nazwaPola(poleId) + QLatin1Char(')');
        return false;
    }
    // A person just added has on the station only the row of this line: what the person adds
    // to the counts is known without reading it back.
    auto liczPoNowej = [&](int idStan, const std::optional<Obsada> &przed) {
        if (!przed)
            return;
        const QDate sesja = *m_sesje.value(idStan);
        const bool wDniuSesji = w.dataZatr <= sesja && (!w.dataZak.isValid() || w.dataZak >= sesja);
        liczPo(idStan, przed, wDniuSesji ? klasyPlci(w.plec) : LiczbyPlci{});
    };
    Osoba osoba;
    int ile = -1;  // not looked up yet
    int klucz = 0;    // drawn by the statement below for a new person
    int zapisane = 0; // the writes of the new person it made before the database refused one
    // A new person on a station: the look-up and every write of the line in one statement,
    // one round trip through a server. What it needs of the station is read before, as the
    // statements one by one read it before they write; the counts kept are put back as they
    // were when the line is refused after all, as if they had not been read.
    if (!w.kody.isEmpty() && w.dataZatr.isValid()) {
        const auto oznaczone = m_oznaczone;
        const auto sesje = m_sesje;
        const auto obsada = m_obsada;
        auto przywroc = [&] {
            m_oznaczone = oznaczone;
            m_sesje = sesje;
            m_obsada = obsada;
        };
        int idStan = 0;
        int idZawod = 0;
        std::optional<Obsada> przed;
        bool gotowe = false;
        try {
            idStan = ZnajdzStanowisko(w.kody);
            if (idStan != 0 && !(m_u.aOsobWysw == 0 && m_u.dostepDoElem && !m_u.dostepDoElem(idStan))) {
                idZawod = idZawodu(w.tekst(pole::KodZawodu));
                przed = liczPrzed(idStan, 0);
                gotowe = true;
            }
        } catch (const std::exception &) {
            gotowe = false; // the statements one by one meet the failure where they did
        }
        const std::optional<NowaOsoba> nowa =
            gotowe ? nowaOsobaNaStanowisku(w, kolumna, idStan, idZawod) : std::nullopt;
        if (nowa && nowa->zapisane == NowaOsoba::kWszystkie) {
            liczPoNowej(idStan, przed);
            return true;
        }
        if (nowa) {
            ile = nowa->ile;
            osoba = ile > 0 ? nowa->osoba : Osoba{};
            klucz = ile == 0 ? nowa->osoba.id : 0;
            zapisane = nowa->zapisane;
        }
        if (!nowa || ile > 1)
            przywroc();
    }
    {
        if (ile < 0) {
            QSqlQuery &q = m_sql.run(QStringLiteral("SELECT IdOsoby, Plec FROM ODanOs WHERE ") + kolumna
                                         + QStringLiteral(" = ?"),
                                     {w.tekst(poleId)});
            ile = 0;
            while (sqlNext(q)) {
                osoba = {q.value(0).toInt(), q.value(1).toInt()};
                ++ile;
            }
        }
        if (ile > 1) {
            komunikat = prefiks(n) + QStringLiteral(" - w bazie danych jest więcej niż jedna osoba o identyfikatorze ")
                + w.tekst(poleId);
            return false;
        }
    }

    // The work station.
    int idStan = 0;
    if (!w.kody.isEmpty()) {
        idStan = ZnajdzStanowisko(w.kody);
        if (idStan == 0) {
            komunikat = QStringLiteral("Brak stanowiska o kodzie : ") + w.kody.last()
                + QStringLiteral("  lub też jednoznacznego przyporządkowania w strukturze występującego w wierszu : ")
                + QString::number(n);
            return false;
        }
        if (m_u.aOsobWysw == 0 && m_u.dostepDoElem && !m_u.dostepDoElem(idStan)) {
            komunikat = prefiks(n) + QStringLiteral(" - brak dostępu do elementu struktury o podanym kodzie");
            return false;
        }
    } else if (m_u.aOsobWysw == 0) {
        if (osoba.id == 0) {
            komunikat = prefiks(n) + QStringLiteral(" - nie określone przypisanie pracownika do stanowiska");
            return false;
        }
        bool dostep = !m_u.dostepDoElem;
        QSqlQuery &q = m_sql.run(QStringLiteral("SELECT IdStan FROM OPracow WHERE IdPrac = ? ORDER BY DataZatr DESC"),
                                 {osoba.id});
        while (!dostep && sqlNext(q))
            dostep = m_u.dostepDoElem(q.value(0).toInt());
        if (!dostep) {
            komunikat = prefiks(n)
                + QStringLiteral(" - dany pracownik zatrudniony jest w niedostępnym obszarze struktury organizacyjnej");
            return false;
        }
    }

    const int idZawod = idZawodu(w.tekst(pole::KodZawodu));
    const std::optional<Obsada> przed = idStan != 0 ? liczPrzed(idStan, osoba.id) : std::nullopt;

    // The writes the statement above did not make are made one by one, and the one refused
    // there is refused here with the text it has when made alone.
    const int idOsoby = zapisane >= 1 ? klucz : zapiszOsobe(w, osoba, klucz);
    if (zapisane < 2)
        zapiszOkresPrzedsiebiorstwa(idOsoby, w.dataZatr, osoba.id == 0);
    // A changed sex changes the counts of every station of the person; a line without a
    // station may close rows anywhere: the counts kept are read again when next needed.
    if (idStan == 0 || (osoba.id != 0 && osoba.plec != w.plec))
        m_obsada.clear();

    if (idStan == 0) {
        if (osoba.id != 0 && osoba.plec != w.plec)
            ZmStrZatrOsoby(m_u.db, idOsoby, osoba.plec);
        if (!w.dataZak.isValid()) {
            m_sql.run(QStringLiteral("UPDATE OPracow SET Stat = 1 WHERE IdPrac = ? AND DataZak IS NULL"), {idOsoby});
        } else {
            QSqlQuery &u = m_sql.run(QStringLiteral("UPDATE OPracow SET DataZak = ? WHERE IdPrac = ? AND DataZak IS NULL"),
                                     {wartoscDaty(w.dataZak), idOsoby});
            if (u.numRowsAffected() <= 0) {
                komunikat = brakInformacji(n);
                return false;
            }
        }
        return true;
    }

    if (!zapiszStanowisko(w, idOsoby, osoba.id == 0, idStan, idZawod, komunikat, n))
        return false;
    if (osoba.id == 0)
        liczPoNowej(idStan, przed);
    else
        liczPo(idStan, idOsoby, przed);
    return true;
}

DaneOsoby ImportZatrudn::polaOsoby(const WierszDanych &w) const
{
    // Only the columns the file carries: an identifier not in use or the service columns
    // without the extended personal data keep what they hold.
    DaneOsoby d;
    auto tekst = [&](const char *kolumna, int nr) { d.dodaj(QString::fromLatin1(kolumna), w.tekst(nr)); };
    tekst("Nazwisko", pole::Nazwisko);
    tekst("Imie", pole::Imie);
    d.dodaj(QStringLiteral("Plec"), w.plec);
    tekst("ImOjca", pole::ImOjca);
    d.dodaj(QStringLiteral("DataUr"), wartoscDaty(w.dataUr));
    tekst("MiejsceUr", pole::MiejsceUr);
    tekst("KodPocz", pole::KodPocz);
    tekst("Miejscow", pole::Miejscow);
    tekst("Wojew", pole::Wojew);
    tekst("Ulica", pole::Ulica);
    tekst("NrUl", pole::NrUl);
    tekst("NrMiesz", pole::NrMiesz);
    d.dodaj(QStringLiteral("TypDok"), w.typDok);
    tekst("NrDok", pole::NrDok);
    const UkladPliku &u = m_u.uklad;
    if (u.wUzyciu(pole::Pesel))
        tekst("Pesel", pole::Pesel);
    if (u.wUzyciu(pole::NIP))
        tekst("NIP", pole::NIP);
    if (u.wUzyciu(pole::NEP))
        tekst("NEP", pole::NEP);
    if (u.operacyjni) {
        d.dodaj(QStringLiteral("TypPrac"), w.typPrac);
        d.dodaj(QStringLiteral("KompSlBhp"), w.kompSlBhp);
        d.dodaj(QStringLiteral("TypSlBhp"), w.typSlBhp);
        tekst("StopSl", pole::StopSl);
    }
    return d;
}

int ImportZatrudn::zapiszOsobe(const WierszDanych &w, const Osoba &istniejaca, int klucz)
{
    const DaneOsoby dane = polaOsoby(w);
    const QDateTime teraz = ProgramState::now();
    if (istniejaca.id == 0)
        return m_osoby.wstaw(dane, teraz, m_u.uzytkownik, klucz);
    if (m_osoby.zmien(istniejaca.id, dane, teraz, m_u.uzytkownik) != 1)
        throw std::runtime_error("zmiana danych osoby nie objęła dokładnie jednego wiersza");
    return istniejaca.id;
}

std::optional<ImportZatrudn::NowaOsoba> ImportZatrudn::nowaOsobaNaStanowisku(const WierszDanych &w,
                                                                             const QString &kolumna, int idStan,
                                                                             int idZawod)
{
    const DaneOsoby dane = polaOsoby(w);
    const QStringList &kolumny = dane.kolumny;
    // The statement's own names start with W_ (in) and O_ (out), so none of them is taken for a
    // column. In its statements they are written as :"NAME", which the toolkit does not take
    // for a named placeholder.
    auto zmienna = [](const QString &nazwa) { return QStringLiteral(":\"") + nazwa.toUpper() + QLatin1Char('"'); };
    QString parametry = QStringLiteral("W_KLUCZ TYPE OF COLUMN ODanOs.") + kolumna + QStringLiteral(" = ?");
    QString wstawiane;
    for (const QString &k : kolumny) {
        parametry += QStringLiteral(", W_") + k + QStringLiteral(" TYPE OF COLUMN ODanOs.") + k + QStringLiteral(" = ?");
        wstawiane += QStringLiteral(", ") + zmienna(QStringLiteral("W_") + k);
    }
    const QString sql = QStringLiteral("EXECUTE BLOCK (") + parametry
        + QStringLiteral(", W_DATAINSERT TYPE OF COLUMN ODanOs.DataINSERT = ?, W_UZYTKINSERT TYPE OF COLUMN ODanOs.UzytkINSERT = ?"
                         ", W_IDSTAN TYPE OF COLUMN OPracow.IdStan = ?, W_DATAZATR TYPE OF COLUMN OPracow.DataZatr = ?"
                         ", W_DATAZAK TYPE OF COLUMN OPracow.DataZak = ?, W_IDZAWOD TYPE OF COLUMN OPracow.IdZawod = ?)"
                         " RETURNS (O_ILE INTEGER, O_ID INTEGER, O_PLEC INTEGER, O_ZAPISANE SMALLINT) AS BEGIN"
                         " O_ILE = 0; O_ZAPISANE = 0;"
                         " FOR SELECT IdOsoby, Plec FROM ODanOs WHERE ")
        + kolumna
        + QStringLiteral(" = :\"W_KLUCZ\" INTO :\"O_ID\", :\"O_PLEC\" DO O_ILE = O_ILE + 1;"
                         " IF (O_ILE = 0) THEN BEGIN"
                         " O_ID = GEN_ID(GenIdOsoby, 1);"
                         // Each write in a block of its own: one the database refuses is undone
                         // alone, those before it stay, as when they are made one by one, and
                         // O_ZAPISANE tells how many were made.
                         " BEGIN INSERT INTO ODanOs (IdOsoby, ")
        + kolumny.join(QStringLiteral(", "))
        + QStringLiteral(", DataINSERT, UzytkINSERT) VALUES (:\"O_ID\"") + wstawiane
        + QStringLiteral(", :\"W_DATAINSERT\", :\"W_UZYTKINSERT\");"
                         " O_ZAPISANE = 1; WHEN ANY DO BEGIN END END"
                         " IF (O_ZAPISANE = 1) THEN BEGIN"
                         " INSERT INTO OStanZatr (IdPrac,DataZatr,Stat) VALUES (:\"O_ID\", :\"W_DATAZATR\", 1);"
                         " O_ZAPISANE = 2; WHEN ANY DO BEGIN END END"
                         " IF (O_ZAPISANE = 2) THEN BEGIN"
                         " INSERT INTO OPracow (IdPrac,IdStan,DataZatr,DataZak,IdZawod,SzkWstepne,SzkInstr,SzkPodst,"
                         "SzkOkres,IdUmowy,Stat) VALUES (:\"O_ID\", :\"W_IDSTAN\", :\"W_DATAZATR\", :\"W_DATAZAK\","
                         " :\"W_IDZAWOD\", 'n', 'n', 'n', 'n',1,1 );"
                         " O_ZAPISANE = 3; WHEN ANY DO BEGIN END END"
                         " END"
                         " SUSPEND; END");
    const int poleId = m_u.uklad.poleIdentyfikatora();
    QSqlQuery *q = nullptr;
    try {
        q = &m_sql.run(sql, QVariantList{w.tekst(poleId)} + dane.wartosci
                                + QVariantList{ProgramState::now(), m_u.uzytkownik, idStan, wartoscDaty(w.dataZatr),
                                               wartoscDaty(w.dataZak), idZawod});
    } catch (const SqlFailure &) {
        q = nullptr;
    }
    // Only what comes before its writes can fail it as a whole (a value that does not fit a
    // parameter, the look-up; through a server the failure may come with the row): nothing
    // is written then and no key drawn, and the statements one by one say what is wrong.
    if (!q || !q->next())
        return std::nullopt;
    NowaOsoba wynik;
    wynik.ile = q->value(0).toInt();
    wynik.osoba = {q->value(1).toInt(), q->value(2).toInt()};
    wynik.zapisane = wynik.ile == 0 ? q->value(3).toInt() : 0;
    q->next(); // to its end: the statement finished, its cursor closed
    return wynik;
}

void ImportZatrudn::zapiszOkresPrzedsiebiorstwa(int idOsoby, const QDate &poczatek, bool nowaOsoba)
{
    if (!nowaOsoba) {
        QSqlQuery &u = m_sql.run(
            QStringLiteral("UPDATE OStanZatr SET Stat = 1, DataZatr = CASE WHEN CAST(? AS TIMESTAMP) < DataZatr"
                           " THEN CAST(? AS TIMESTAMP) ELSE DataZatr END WHERE IdPrac = ? AND DataZwol IS NULL"),
            {wartoscDaty(poczatek), wartoscDaty(poczatek), idOsoby});
        if (u.numRowsAffected() > 0)
            return;
    }
    m_sql.run(QStringLiteral("INSERT INTO OStanZatr (IdPrac,DataZatr,Stat) VALUES (?,?,1)"),
              {idOsoby, wartoscDaty(poczatek.isValid() ? poczatek : m_u.dataOdniesienia)});
}

bool ImportZatrudn::zapiszStanowisko(const WierszDanych &w, int idOsoby, bool nowaOsoba, int idStan, int idZawod,
                                     QString &komunikat, int n)
{
    const QDate a = w.dataZatr;
    const QDate r = w.dataZak;
    struct Wiersz {
        QDate od;
        QDate doDnia; // invalid: open
    };
    QList<Wiersz> wiersze;
    if (!nowaOsoba) { // a key just drawn from the generator has no rows yet
        QSqlQuery &q = m_sql.run(QStringLiteral("SELECT DataZatr, DataZak FROM OPracow WHERE IdPrac = ? AND IdStan = ?"
                                                " ORDER BY DataZatr"),
                                 {idOsoby, idStan});
        while (sqlNext(q))
            wiersze.append({jakoData(q.value(0)), jakoData(q.value(1))});
    }
    auto zmien = [&](const QDate &klucz, const QVariant &koniec, bool zKoncem) {
        if (zKoncem)
            m_sql.run(QStringLiteral("UPDATE OPracow SET DataZak = ?, IdZawod = ?, Stat = 1"
                                     " WHERE IdPrac = ? AND IdStan = ? AND DataZatr = ?"),
                      {koniec, idZawod, idOsoby, idStan, wartoscDaty(klucz)});
        else
            m_sql.run(QStringLiteral("UPDATE OPracow SET IdZawod = ?, Stat = 1"
                                     " WHERE IdPrac = ? AND IdStan = ? AND DataZatr = ?"),
                      {idZawod, idOsoby, idStan, wartoscDaty(klucz)});
    };

    bool zalatwiony = false;
    for (const Wiersz &wiersz : wiersze) {
        const bool otwarty = !wiersz.doDnia.isValid();
        if (a.isValid() && wiersz.od == a && wiersz.doDnia == r) { // an open end equals a missing release
            zmien(a, {}, false);
            zalatwiony = true;
            break;
        }
        if (a.isValid() && wiersz.od < a && (otwarty || wiersz.doDnia > a)) {
            zmien(wiersz.od, wartoscDaty(a), true); // closed where the line's period starts
            break;
        }
        if (a.isValid() && wiersz.od == a) {
            zmien(a, wartoscDaty(r), true);
            zalatwiony = true;
            break;
        }
        if (!a.isValid() && r.isValid() && otwarty && wiersz.od < r) {
            zmien(wiersz.od, wartoscDaty(r), true);
            zalatwiony = true;
            break;
        }
        if (!a.isValid() && r.isValid() && otwarty && wiersz.od > r) {
            komunikat = brakInformacji(n);
            return false;
        }
    }
    if (!zalatwiony) {
        if (!a.isValid()) {
            komunikat = QStringLiteral("Brak rekordu z danymi o zatrudnieniu pracownika, który opisany jest w wierszu : ")
                + QString::number(n);
            return false;
        }
        m_sql.run(QStringLiteral("INSERT INTO OPracow (IdPrac,IdStan,DataZatr,DataZak,IdZawod,SzkWstepne,SzkInstr,"
                                 "SzkPodst,SzkOkres,IdUmowy,Stat) VALUES (?,?,?,?,?, 'n', 'n', 'n', 'n',1,1 )"),
                  {idOsoby, idStan, wartoscDaty(a), wartoscDaty(r), idZawod});
    }
    if (a.isValid()) {
        // Rows that start inside the line's period give way to it.
        bool wewnatrz = false;
        for (const Wiersz &wiersz : wiersze)
            wewnatrz = wewnatrz || (wiersz.od > a && (!r.isValid() || wiersz.od < r));
        if (wewnatrz) {
            if (r.isValid())
                m_sql.run(QStringLiteral("DELETE FROM OPracow WHERE IdPrac = ? AND IdStan = ? AND DataZatr > ?"
                                         " AND DataZatr < ?"),
                          {idOsoby, idStan, wartoscDaty(a), wartoscDaty(r)});
            else
                m_sql.run(QStringLiteral("DELETE FROM OPracow WHERE IdPrac = ? AND IdStan = ? AND DataZatr > ?"),
                          {idOsoby, idStan, wartoscDaty(a)});
        }
    }
    return true;
}

int ImportZatrudn::ZnajdzStanowisko(const QStringList &kody)
{
    if (kody.isEmpty() || kody.size() > kNajwiecejKodow)
        return 0;
    const QString klucz = kody.join(QChar(0x1F));
    const auto it = m_stanowiska.constFind(klucz);
    if (it != m_stanowiska.constEnd())
        return it.value();
    int stanowisko = 0;
    if (!znajdz(kody, int(kody.size()), 0, stanowisko))
        stanowisko = 0;
    m_stanowiska.insert(klucz, stanowisko);
    return stanowisko;
}

bool ImportZatrudn::znajdz(const QStringList &kody, int poziom, int rodzic, int &stanowisko)
{
    struct Element {
        int id;
        int rodzic;
        int typ;
    };
    QList<Element> elementy;
    {
        QString sql = QStringLiteral("SELECT Id, IdRodzStrukt, TypStrukt FROM OStrukt WHERE Usuniety = 0 AND Kod = ?");
        QVariantList wartosci{kody.at(poziom - 1)};
        if (rodzic != 0) {
            sql += QStringLiteral(" AND Id = ?");
            wartosci << rodzic;
        }
        QSqlQuery &q = m_sql.run(sql, wartosci);
        while (sqlNext(q))
            elementy.append({q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt()});
    }
    if (poziom == 1) {
        if (elementy.size() != 1)
            return false;
        if (elementy.first().typ == 1 && stanowisko == 0)
            stanowisko = elementy.first().id;
        return stanowisko != 0;
    }
    for (const Element &e : elementy) {
        // A top element has no parent for the codes before it.
        if (e.rodzic == 0)
            continue;
        int kandydat = stanowisko;
        if (e.typ == 1 && kandydat == 0)
            kandydat = e.id;
        if (znajdz(kody, poziom - 1, e.rodzic, kandydat)) {
            stanowisko = kandydat;
            return true;
        }
    }
    return false;
}

int ImportZatrudn::idZawodu(const QString &kod)
{
    if (kod.isEmpty())
        return 0;
    const auto it = m_zawody.constFind(kod);
    if (it != m_zawody.constEnd())
        return it.value();
    QString tabela;
    if (kod.size() == 7)
        tabela = QStringLiteral("DZawody");
    else if (m_u.kzs == 1)
        tabela = QStringLiteral("DNewZawody");
    else if (m_u.kzs == 2)
        tabela = QStringLiteral("DNewZawody2010");
    int id = 0;
    if (!tabela.isEmpty())
        id = m_sql.scalar(QStringLiteral("SELECT ID FROM ") + tabela + QStringLiteral(" WHERE Kod = ?"), {kod}).toInt();
    m_zawody.insert(kod, id);
    return id;
}

std::optional<ImportZatrudn::Obsada> ImportZatrudn::liczPrzed(int idStan, int idOsoby)
{
    auto oznaczony = m_oznaczone.constFind(idStan);
    if (oznaczony == m_oznaczone.constEnd())
        oznaczony = m_oznaczone.insert(idStan,
            m_sql.scalar(QStringLiteral("SELECT ZmStrZatr FROM OStanow WHERE Id = ?"), {idStan}).toInt() == 1);
    if (oznaczony.value())
        return std::nullopt;
    auto sesja = m_sesje.constFind(idStan);
    if (sesja == m_sesje.constEnd()) {
        const SesjaOceny s = DataOstSesji(m_u.db, idStan);
        sesja = m_sesje.insert(idStan, s.istnieje() ? std::optional<QDate>(s.data) : std::nullopt);
    }
    if (!sesja.value())
        return std::nullopt;
    const QDate data = *sesja.value();
    auto razem = m_obsada.constFind(idStan);
    if (razem == m_obsada.constEnd())
        razem = m_obsada.insert(idStan, LiczZatrPlec(m_u.db, idStan, data));
    return Obsada{razem.value(), idOsoby != 0 ? LiczZatrPlecOsoby(m_sql, idStan, data, idOsoby) : LiczbyPlci{}};
}

void ImportZatrudn::liczPo(int idStan, int idOsoby, const std::optional<Obsada> &przed)
{
    if (przed)
        liczPo(idStan, przed, LiczZatrPlecOsoby(m_sql, idStan, *m_sesje.value(idStan), idOsoby));
}

void ImportZatrudn::liczPo(int idStan, const std::optional<Obsada> &przed, const LiczbyPlci &osoby)
{
    if (!przed)
        return;
    // Only the person's rows on the station changed: the rest of the counts stays.
    LiczbyPlci po = przed->razem;
    for (std::size_t i = 0; i < po.size(); ++i)
        po[i] += osoby[i] - przed->osoby[i];
    m_obsada.insert(idStan, po);
    if (UstawZmStrZatr(m_u.db, idStan, przed->razem, po))
        m_oznaczone.insert(idStan, true);
}

void ImportZatrudn::Uzupdane()
{
    const QVariant d = wartoscDaty(m_u.dataOdniesienia);
    QList<std::pair<int, int>> przypisania;
    {
        QSqlQuery &q = m_sql.run(
            QStringLiteral("SELECT DISTINCT OPracow.IdPrac, OPracow.IdStan FROM OPracow, ODanOs"
                           " WHERE ODanOs.IdOsoby = OPracow.IdPrac AND OPracow.Stat = 0 AND OPracow.DataZak IS NULL"));
        while (sqlNext(q))
            przypisania.append({q.value(0).toInt(), q.value(1).toInt()});
    }
    for (const auto &[prac, stan] : przypisania) {
        // A user who sees part of the structure releases nobody from the rest of it.
        if (m_u.aOsobWysw == 0 && m_u.dostepDoElem && !m_u.dostepDoElem(stan))
            continue;
        const std::optional<Obsada> przed = liczPrzed(stan, prac);
        m_sql.run(QStringLiteral("UPDATE OPracow SET DataZak = ?, Stat = 1 WHERE IdPrac = ? AND IdStan = ?"
                                 " AND DataZak IS NULL"),
                  {d, prac, stan});
        liczPo(stan, prac, przed);
    }
    // The enterprise periods the file did not confirm, of persons left without an open
    // assignment.
    const QString bezPrzypisania = QStringLiteral(
        " WHERE DataZwol IS NULL AND Stat = 0 AND NOT EXISTS (SELECT 1 FROM OPracow WHERE OPracow.IdPrac = OStanZatr.IdPrac"
        " AND OPracow.DataZak IS NULL)");
    if (m_u.aOsobWysw == 0 && m_u.dostepDoElem) {
        // A user who sees part of the structure releases only persons whose latest station
        // lies in it: one without any station, or last on a station he cannot see, is not his.
        // Each person with the latest station in one statement, not one look-up per person.
        QList<int> osoby;
        {
            QSqlQuery &q = m_sql.run(
                QStringLiteral("SELECT DISTINCT IdPrac, (SELECT FIRST 1 IdStan FROM OPracow"
                               " WHERE OPracow.IdPrac = OStanZatr.IdPrac ORDER BY OPracow.DataZatr DESC, OPracow.DataZak DESC)"
                               " FROM OStanZatr")
                + bezPrzypisania);
            while (sqlNext(q))
                if (!q.value(1).isNull() && m_u.dostepDoElem(q.value(1).toInt()))
                    osoby << q.value(0).toInt();
        }
        for (int osoba : osoby) {
            m_sql.run(QStringLiteral("UPDATE OStanZatr SET DataZwol = ?, Stat = 1") + bezPrzypisania
                          + QStringLiteral(" AND IdPrac = ?"),
                      {d, osoba});
        }
    } else {
        m_sql.run(QStringLiteral("UPDATE OStanZatr SET DataZwol = ?, Stat = 1") + bezPrzypisania, {d});
    }
    m_sql.run(QStringLiteral("UPDATE OStanZatr SET Stat = 0 WHERE Stat <> 0"));
    m_sql.run(QStringLiteral("UPDATE OPracow SET Stat = 0 WHERE Stat <> 0"));
}

} // namespace brym
