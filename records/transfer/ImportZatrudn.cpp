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

bool ImportZatrudn::zerwanie(const SqlFailure &e) const
{
    return fb::isConnectionLost(e.error()) || fb::isConnectionBroken(m_u.db);
}

void ImportZatrudn::zerwane(const SqlFailure &e) const
{
    throw Zerwanie{fb::isConnectionLost(e.error()) ? e.text()
                                                   : connectionLostText() + QStringLiteral("\n\r") + e.text()};
}

void ImportZatrudn::krok(int n, const QString &linia, const std::function<bool(QString &komunikat)> &f)
{
    QString komunikat;
    bool przyjety = false;
    try {
        przyjety = f(komunikat);
    } catch (const SqlFailure &e) {
        // With the link gone the transaction is gone too: no later line can be written,
        // and each would only try to attach again.
        if (zerwanie(e))
            zerwane(e);
        komunikat = prefiks(n) + QStringLiteral(" - ") + e.text();
    } catch (const std::exception &e) {
        komunikat = prefiks(n) + QStringLiteral(" - ") + QString::fromUtf8(e.what());
    }
    if (!przyjety) {
        ++m_odrzucone;
        m_bledy->write(wpisBledu(komunikat, linia));
    }
}

bool ImportZatrudn::importujWiersze(const WierszePliku &linie, QIODevice &bledy)
{
    m_stanowiska.clear();
    m_zawody.clear();
    m_sesje.clear();
    m_oznaczone.clear();
    m_obsada.clear();
    m_nowe.clear();
    m_blok.clear();
    m_bledy = &bledy;

    // A complete file that names nobody would release every employee.
    if (m_u.komplet && std::all_of(linie.begin(), linie.end(), [](const WierszTekstu &w) { return w.pusty(); }))
        return przerwij(Przerwanie::PustyPlik, QString::fromUtf8(kBrakDanych));

    if (m_obserwator)
        m_obserwator->analizaWstepna();
    PorzadkujZatrudn(m_u.db);
    m_osoby.zajmijStraz(); // held to the caller's commit: no window adds a person meanwhile
    if (m_obserwator)
        m_obserwator->czytanieWierszy();

    try {
        int n = 0;
        for (const WierszTekstu &wiersz : linie) {
            ++n;
            if (wiersz.pusty())
                continue;
            const QString &linia = wiersz.tekst;
            if (m_obserwator)
                m_obserwator->wiersz(n);
            LiniaImportu l;
            const auto czytanie = [&](QString &komunikat) {
                if (!wiersz.blad.isEmpty()) {
                    komunikat = prefiks(n) + QStringLiteral(" - ") + wiersz.blad;
                    return false;
                }
                return czytaj(linia, n, l, komunikat);
            };
            QString komunikat;
            bool przyjety = false;
            try {
                przyjety = czytanie(komunikat);
            } catch (const std::exception &) {
                przyjety = false;
            }
            if (przyjety) {
                dolacz({std::move(l)});
                continue;
            }
            // A refused line is listed after the lines before it.
            while (!m_blok.isEmpty())
                dolacz(wyslij());
            krok(n, linia, [&](QString &k) { return czytanie(k); });
        }
        while (!m_blok.isEmpty())
            dolacz(wyslij());
    } catch (const Zerwanie &z) {
        m_blok.clear();
        return przerwij(Przerwanie::UtrataPolaczenia, z.tekst);
    }
    if (m_odrzucone > 0)
        return false;

    if (m_u.komplet) {
        Uzupdane();
    } else {
        // The marks of a supplement confirm nothing: cleared once the lines are in.
        m_przypisania.zdejmijZnaczniki(ZnacznikiImportu::Ustawione);
        m_okresy.zdejmijZnaczniki(ZnacznikiImportu::Ustawione);
    }
    ModyfZatrudn(m_u.db, m_u.dataOdniesienia, [this](const QString &etykieta, const QString &kod) {
        if (m_obserwator)
            m_obserwator->modyfikacja(etykieta, kod);
    });
    UzgodnijOStanZatr(m_u.db);
    return true;
}

void ImportZatrudn::dolacz(QList<LiniaImportu> kolejka)
{
    while (!kolejka.isEmpty()) {
        LiniaImportu l = kolejka.takeFirst();
        // Lines of one statement share its columns.
        if (!m_blok.isEmpty() && m_blok.first().dane.kolumny != l.dane.kolumny) {
            kolejka = wyslij() + (QList<LiniaImportu>{std::move(l)} + kolejka);
            continue;
        }
        try {
            stanowiskoLinii(l);
        } catch (const SqlFailure &e) {
            zerwane(e); // only a lost link comes through
        }
        if (l.doBloku && !l.sam) {
            m_blok.append(std::move(l));
            if (m_blok.size() >= kWierszeBloku)
                kolejka = wyslij() + kolejka;
            continue;
        }
        // A line alone goes after the lines gathered before it.
        if (!m_blok.isEmpty()) {
            zapomnijOdczyty(l);
            kolejka = wyslij() + (QList<LiniaImportu>{std::move(l)} + kolejka);
            continue;
        }
        krok(l.n, l.tekst, [&](QString &k) {
            if (!l.doBloku)
                return dokoncz(l, std::nullopt, k);
            return pojedynczo(l, k);
        });
    }
}

QList<ImportZatrudn::LiniaImportu> ImportZatrudn::wyslij()
{
    QList<LiniaImportu> blok = std::move(m_blok);
    m_blok.clear();
    if (blok.isEmpty())
        return {};
    QList<NowaOsoba> wyniki;
    try {
        wyniki = blokOsob(blok);
    } catch (const SqlFailure &e) {
        if (zerwanie(e))
            zerwane(e);
        // Each line again alone, as if the statement had not run: its failure undid it.
        for (qsizetype i = blok.size() - 1; i >= 0; --i) {
            zapomnijOdczyty(blok[i]);
            blok[i].sam = true;
        }
        return blok;
    }
    const qsizetype doszedl = wyniki.size();
    // The lines after the one it stopped at are read again when their turn comes.
    for (qsizetype i = blok.size() - 1; i >= doszedl; --i)
        zapomnijOdczyty(blok[i]);
    // Counts and marks in line order.
    for (qsizetype i = 0; i < doszedl; ++i) {
        LiniaImportu &l = blok[i];
        const NowaOsoba &nowa = wyniki[i];
        krok(l.n, l.tekst, [&](QString &k) { return dokoncz(l, nowa, k); });
    }
    return blok.mid(doszedl);
}

bool ImportZatrudn::Rozbior(const QString &linia, QString &komunikat, int n)
{
    LiniaImportu l;
    if (!czytaj(linia, n, l, komunikat))
        return false;
    stanowiskoLinii(l);
    return pojedynczo(l, komunikat);
}

bool ImportZatrudn::czytaj(const QString &linia, int n, LiniaImportu &l, QString &komunikat)
{
    l.n = n;
    l.tekst = linia;
    WierszDanych &w = l.w;
    komunikat = czytajWiersz(linia, n, m_u.uklad, w);
    if (komunikat.isEmpty())
        l.dane = polaOsoby(w);
    if (const QString odmowa = komunikat.isEmpty() ? odmowaDanychOsoby(l.dane) : QString(); !odmowa.isEmpty())
        komunikat = prefiks(n) + QStringLiteral(" - ") + odmowa;
    if (!komunikat.isEmpty())
        return false;

    // The person, by the identifier of persons.
    const int poleId = m_u.uklad.poleIdentyfikatora();
    if (kolumnaIdentyfikatora(poleId).isEmpty() || w.tekst(poleId).isEmpty()) {
        komunikat = prefiks(n) + QStringLiteral(" na pozycji : ") + QString::number(poleId) + QStringLiteral(" (")
            + nazwaPola(poleId) + QLatin1Char(')');
        return false;
    }
    return true;
}

void ImportZatrudn::stanowiskoLinii(LiniaImportu &l)
{
    // A person on a station: the look-up and the line's writes of the person go in the
    // statement of persons. What it needs of the station is read before, as the statements
    // one by one read it before they write.
    l.doBloku = false;
    l.czytanoZnacznik = l.czytanoSesje = l.czytanoObsade = false;
    const WierszDanych &w = l.w;
    if (w.kody.isEmpty() || !w.dataZatr.isValid())
        return;
    try {
        l.idStan = ZnajdzStanowisko(w.kody);
        if (l.idStan == 0 || (m_u.aOsobWysw == 0 && m_u.dostepDoElem && !m_u.dostepDoElem(l.idStan)))
            return;
        l.idZawod = idZawodu(w.tekst(pole::KodZawodu));
        const bool znacznik = m_oznaczone.contains(l.idStan);
        const bool sesja = m_sesje.contains(l.idStan);
        const bool obsada = m_obsada.contains(l.idStan);
        // What the reads below added, kept whether they ended or failed halfway.
        const auto zapamietaj = [&] {
            l.czytanoZnacznik = !znacznik && m_oznaczone.contains(l.idStan);
            l.czytanoSesje = !sesja && m_sesje.contains(l.idStan);
            l.czytanoObsade = !obsada && m_obsada.contains(l.idStan);
        };
        try {
            liczPrzed(l.idStan, 0);
        } catch (...) {
            zapamietaj();
            throw;
        }
        zapamietaj();
        l.doBloku = true;
    } catch (const SqlFailure &e) {
        zapomnijOdczyty(l);
        // With the link gone the transaction is gone too: nothing may be written after it.
        if (zerwanie(e))
            throw;
        // Otherwise the statements one by one meet the failure where they did.
    } catch (const std::exception &) {
        zapomnijOdczyty(l);
    }
}

void ImportZatrudn::zapomnijOdczyty(const LiniaImportu &l)
{
    if (l.czytanoZnacznik)
        m_oznaczone.remove(l.idStan);
    if (l.czytanoSesje)
        m_sesje.remove(l.idStan);
    if (l.czytanoObsade)
        m_obsada.remove(l.idStan);
}

bool ImportZatrudn::pojedynczo(LiniaImportu &l, QString &komunikat)
{
    std::optional<NowaOsoba> nowa;
    if (l.doBloku) {
        try {
            const QList<NowaOsoba> wynik = blokOsob({l});
            if (!wynik.isEmpty())
                nowa = wynik.first();
        } catch (const SqlFailure &e) {
            // With the link gone the transaction is gone too: the run ends (krok).
            if (zerwanie(e))
                throw;
            // Otherwise nothing written: the statements one by one say what is wrong.
        }
    }
    return dokoncz(l, nowa, komunikat);
}

ImportZatrudn::OsobaLinii ImportZatrudn::osobaZBloku(const std::optional<NowaOsoba> &nowa)
{
    OsobaLinii o;
    if (!nowa)
        return o;
    o.ile = nowa->ile;
    o.osoba = o.ile > 0 ? nowa->osoba : Osoba{};
    o.klucz = o.ile == 0 ? nowa->osoba.id : 0;
    o.zapisane = o.ile <= 1 ? nowa->zapisane : 0;
    o.wiersze = nowa->wiersze;
    return o;
}

void ImportZatrudn::liczPoNowej(const WierszDanych &w, int idStan, const std::optional<Obsada> &przed)
{
    if (!przed)
        return;
    const QDate sesja = *m_sesje.value(idStan);
    const bool wDniuSesji = w.dataZatr <= sesja && (!w.dataZak.isValid() || w.dataZak >= sesja);
    liczPo(idStan, przed, wDniuSesji ? klasyPlci(w.plec) : LiczbyPlci{});
}

bool ImportZatrudn::dokoncz(LiniaImportu &l, const std::optional<NowaOsoba> &nowa, QString &komunikat)
{
    const WierszDanych &w = l.w;
    if (nowa && nowa->ile == 0)
        m_nowe.insert(nowa->osoba.id);
    if (nowa && nowa->gotowa()) {
        liczPoNowej(w, l.idStan, liczPrzed(l.idStan, 0));
        return true;
    }
    OsobaLinii o = osobaZBloku(nowa);
    // What was read of the station for a line the statement did not take is put back as it
    // was, as if it had not been read.
    if (l.doBloku && (!nowa || o.ile > 1))
        zapomnijOdczyty(l);
    int idStan = 0;
    if (!znajdzOsobe(l, o, komunikat) || !stanowiskoOsoby(l, o.osoba, idStan, komunikat))
        return false;

    const int idZawod = idZawodu(w.tekst(pole::KodZawodu));
    std::optional<Obsada> przed;
    if (idStan != 0) {
        // The person's part before the change, from the rows the statement read before it
        // wrote the person (the sex stored then).
        std::optional<LiczbyPlci> czesc;
        const auto sesja = m_sesje.constFind(idStan);
        if (o.wiersze && o.osoba.id != 0 && sesja != m_sesje.constEnd() && sesja.value())
            czesc = czescOsoby(*o.wiersze, *sesja.value(), o.osoba.plec);
        przed = liczPrzed(idStan, o.osoba.id, czesc);
    }

    const int idOsoby = zapiszOsobeLinii(l, o);
    // A changed sex changes the counts of every station of the person; a line without a
    // station may close rows anywhere: the counts kept are read again when next needed.
    if (idStan == 0 || (o.osoba.id != 0 && o.osoba.plec != w.plec))
        m_obsada.clear();
    if (idStan == 0)
        return zapiszBezStanowiska(l, o.osoba, idOsoby, komunikat);
    return zapiszNaStanowisku(l, o, idOsoby, idStan, idZawod, przed, komunikat);
}

bool ImportZatrudn::znajdzOsobe(const LiniaImportu &l, OsobaLinii &o, QString &komunikat)
{
    const int poleId = m_u.uklad.poleIdentyfikatora();
    const QString &identyfikator = l.w.tekst(poleId);
    if (o.ile < 0) {
        QSqlQuery &q = m_sql.run(QStringLiteral("SELECT IdOsoby, Plec FROM ODanOs WHERE ") + kolumnaIdentyfikatora(poleId)
                                     + QStringLiteral(" = ?"),
                                 {identyfikator});
        o.ile = 0;
        while (sqlNext(q)) {
            o.osoba = {q.value(0).toInt(), q.value(1).toInt()};
            ++o.ile;
        }
    }
    if (o.ile > 1) {
        komunikat = prefiks(l.n) + QStringLiteral(" - w bazie danych jest więcej niż jedna osoba o identyfikatorze ")
            + identyfikator;
        return false;
    }
    return true;
}

bool ImportZatrudn::stanowiskoOsoby(const LiniaImportu &l, const Osoba &osoba, int &idStan, QString &komunikat)
{
    const WierszDanych &w = l.w;
    const int n = l.n;
    idStan = 0;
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
        return true;
    }
    if (m_u.aOsobWysw != 0)
        return true;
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
    return true;
}

int ImportZatrudn::zapiszOsobeLinii(const LiniaImportu &l, const OsobaLinii &o)
{
    const int idOsoby =
        o.zapisane >= 1 ? (o.osoba.id != 0 ? o.osoba.id : o.klucz) : zapiszOsobe(l.dane, o.osoba, o.klucz);
    if (o.zapisane < 2)
        m_okresy.potwierdz(idOsoby, l.w.dataZatr, o.osoba.id == 0, m_u.dataOdniesienia);
    return idOsoby;
}

bool ImportZatrudn::zapiszBezStanowiska(const LiniaImportu &l, const Osoba &osoba, int idOsoby, QString &komunikat)
{
    const WierszDanych &w = l.w;
    if (osoba.id != 0 && osoba.plec != w.plec)
        ZmStrZatrOsoby(m_u.db, idOsoby, osoba.plec);
    if (!w.dataZak.isValid()) {
        m_przypisania.oznaczOtwarte(idOsoby);
        return true;
    }
    if (m_przypisania.zamknijOtwarte(idOsoby, wartoscDaty(w.dataZak)) <= 0) {
        komunikat = brakInformacji(l.n);
        return false;
    }
    return true;
}

bool ImportZatrudn::zapiszNaStanowisku(const LiniaImportu &l, const OsobaLinii &o, int idOsoby, int idStan,
                                       int idZawod, const std::optional<Obsada> &przed, QString &komunikat)
{
    const WierszDanych &w = l.w;
    // A key just drawn from the generator has no rows yet.
    QList<WierszStanowiska> wiersze;
    if (o.wiersze)
        wiersze = *o.wiersze;
    else if (o.osoba.id != 0)
        wiersze = m_przypisania.wiersze(idOsoby, idStan);
    switch (m_przypisania.przyjmijOkres(idOsoby, idStan, w.dataZatr, w.dataZak, idZawod, wiersze)) {
    case WynikOkresu::Przyjety:
        break;
    case WynikOkresu::ZwolnieniePrzedPoczatkiem:
        komunikat = brakInformacji(l.n);
        return false;
    case WynikOkresu::BrakWiersza:
        komunikat = QStringLiteral("Brak rekordu z danymi o zatrudnieniu pracownika, który opisany jest w wierszu : ")
            + QString::number(l.n);
        return false;
    }
    if (o.osoba.id == 0)
        liczPoNowej(w, idStan, przed);
    else if (przed)
        liczPo(idStan, przed, czescOsoby(wiersze, *m_sesje.value(idStan), w.plec));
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

int ImportZatrudn::zapiszOsobe(const DaneOsoby &dane, const Osoba &istniejaca, int klucz)
{
    const QDateTime teraz = ProgramState::now();
    if (istniejaca.id == 0)
        return m_osoby.wstaw(dane, teraz, m_u.uzytkownik, klucz);
    if (m_osoby.zmien(istniejaca.id, dane, teraz, m_u.uzytkownik) != 1)
        throw std::runtime_error("zmiana danych osoby nie objęła dokładnie jednego wiersza");
    return istniejaca.id;
}

const QString &ImportZatrudn::tekstBloku(const DaneOsoby &dane, int wierszy)
{
    const QString kolumna = kolumnaIdentyfikatora(m_u.uklad.poleIdentyfikatora());
    if (dane.kolumny != m_kolumnyBloku || kolumna != m_identyfikatorBloku) {
        m_kolumnyBloku = dane.kolumny;
        m_identyfikatorBloku = kolumna;
        m_tekstyBloku.clear();
    }
    auto it = m_tekstyBloku.constFind(wierszy);
    if (it != m_tekstyBloku.constEnd())
        return it.value();

    const QStringList &kolumny = dane.kolumny;
    // The statement's own names start with W (in), O_ (out) and V_, so none of them is taken
    // for a column. In its statements they are written as :"NAME", which the toolkit does not
    // take for a named placeholder.
    auto zmienna = [](const QString &nazwa) { return QStringLiteral(":\"") + nazwa.toUpper() + QLatin1Char('"'); };
    // The columns of a line: the identifier, the person's, the station's.
    struct Pole {
        QString nazwa;
        QString typ;
    };
    QList<Pole> pola{{QStringLiteral("KLUCZ"), QStringLiteral("ODanOs.") + kolumna}};
    for (const QString &k : kolumny)
        pola.append({k, QStringLiteral("ODanOs.") + k});
    pola.append({{QStringLiteral("IDSTAN"), QStringLiteral("OPracow.IdStan")},
                 {QStringLiteral("DATAZATR"), QStringLiteral("OPracow.DataZatr")},
                 {QStringLiteral("DATAZAK"), QStringLiteral("OPracow.DataZak")},
                 {QStringLiteral("IDZAWOD"), QStringLiteral("OPracow.IdZawod")}});

    QString parametry;
    for (int i = 1; i <= wierszy; ++i)
        for (const Pole &p : pola)
            parametry += QStringLiteral("W%1_").arg(i) + p.nazwa + QStringLiteral(" TYPE OF COLUMN ") + p.typ
                + QStringLiteral(" = ?, ");
    QString deklaracje;
    for (const Pole &p : pola)
        deklaracje += QStringLiteral("W_") + p.nazwa + QStringLiteral(" TYPE OF COLUMN ") + p.typ + QStringLiteral(", ");
    // The person's key and the line's start, in the writes of the employment tables.
    const QString id = zmienna(QStringLiteral("O_ID"));
    const QString poczatek = zmienna(QStringLiteral("W_DATAZATR"));
    QString wstawiane;
    QString zmieniane;
    for (const QString &k : kolumny) {
        wstawiane += QStringLiteral(", ") + zmienna(QStringLiteral("W_") + k);
        zmieniane += k + QStringLiteral(" = ") + zmienna(QStringLiteral("W_") + k) + QStringLiteral(", ");
    }

    // One line: the look-up, and when nobody has the identifier the key and the writes of the
    // person, the enterprise period and the assignment; when one person has it, the writes of
    // the person's values and the enterprise period. Each write in a block of its own: one
    // the database refuses is undone alone, those before it stay, as when they are made one
    // by one, and O_ZAPISANE tells how many were made.
    QString sql = QStringLiteral("EXECUTE BLOCK (") + parametry
        + QStringLiteral("W_DATAINSERT TYPE OF COLUMN ODanOs.DataINSERT = ?, W_UZYTKINSERT TYPE OF COLUMN ODanOs.UzytkINSERT = ?)"
                         " RETURNS (O_NR SMALLINT, O_ILE INTEGER, O_ID INTEGER, O_PLEC INTEGER, O_ZAPISANE SMALLINT,"
                         " O_OD TIMESTAMP, O_DO TIMESTAMP) AS"
                         " DECLARE VARIABLE V_STAN INTEGER;"
                         " DECLARE PROCEDURE WIERSZ (")
        + deklaracje
        + QStringLiteral("W_DATAINSERT TYPE OF COLUMN ODanOs.DataINSERT, W_UZYTKINSERT TYPE OF COLUMN ODanOs.UzytkINSERT)"
                         " RETURNS (O_ILE INTEGER, O_ID INTEGER, O_PLEC INTEGER, O_ZAPISANE SMALLINT) AS BEGIN"
                         " O_ILE = 0; O_ZAPISANE = 0;"
                         " FOR SELECT IdOsoby, Plec FROM ODanOs WHERE ")
        + kolumna
        + QStringLiteral(" = :\"W_KLUCZ\" INTO :\"O_ID\", :\"O_PLEC\" DO O_ILE = O_ILE + 1;"
                         " IF (O_ILE = 0) THEN BEGIN"
                         " O_ID = GEN_ID(GenIdOsoby, 1);"
                         " BEGIN INSERT INTO ODanOs (IdOsoby, ")
        + kolumny.join(QStringLiteral(", "))
        + QStringLiteral(", DataINSERT, UzytkINSERT) VALUES (:\"O_ID\"") + wstawiane
        + QStringLiteral(", :\"W_DATAINSERT\", :\"W_UZYTKINSERT\");"
                         " O_ZAPISANE = 1; WHEN ANY DO BEGIN END END"
                         " IF (O_ZAPISANE = 1) THEN BEGIN ")
        + sqlWstawieniaOkresu(id, poczatek, std::nullopt, QStringLiteral("0"))
        + QStringLiteral("; O_ZAPISANE = 2; WHEN ANY DO BEGIN END END"
                         " IF (O_ZAPISANE = 2) THEN BEGIN ")
        + sqlWstawieniaPrzypisania({id, zmienna(QStringLiteral("W_IDSTAN")), poczatek, zmienna(QStringLiteral("W_DATAZAK")),
                                    zmienna(QStringLiteral("W_IDZAWOD")), QStringLiteral("'n'"), QStringLiteral("'n'"),
                                    QStringLiteral("'n'"), QStringLiteral("'n'"), QStringLiteral("1"), QStringLiteral("0")})
        + QStringLiteral("; O_ZAPISANE = 3; WHEN ANY DO BEGIN END END"
                         " END ELSE IF (O_ILE = 1) THEN BEGIN"
                         " BEGIN UPDATE ODanOs SET ")
        + zmieniane
        + QStringLiteral("DataUPDATE = :\"W_DATAINSERT\", UzytkUPDATE = :\"W_UZYTKINSERT\" WHERE IdOsoby = :\"O_ID\";"
                         " IF (ROW_COUNT = 1) THEN O_ZAPISANE = 1; WHEN ANY DO BEGIN END END"
                         " IF (O_ZAPISANE = 1) THEN BEGIN ")
        + sqlPotwierdzeniaOkresu(id, poczatek) + QStringLiteral("; IF (ROW_COUNT = 0) THEN ")
        + sqlWstawieniaOkresu(id, poczatek, std::nullopt, QStringLiteral("1"))
        + QStringLiteral("; O_ZAPISANE = 2; WHEN ANY DO BEGIN END END"
                         " END"
                         " END"
                         " BEGIN"
                         // The lines in order, up to the first that is not a new person written
                         // whole; after an existing person written, the person's rows on the
                         // station (O_NR 0).
                         " WHILE (1 = 1) DO BEGIN");
    for (int i = 1; i <= wierszy; ++i) {
        QString argumenty;
        for (const Pole &p : pola)
            argumenty += zmienna(QStringLiteral("W%1_").arg(i) + p.nazwa) + QStringLiteral(", ");
        sql += QStringLiteral(" O_NR = %1; V_STAN = ").arg(i) + zmienna(QStringLiteral("W%1_IDSTAN").arg(i))
            + QStringLiteral("; EXECUTE PROCEDURE WIERSZ(") + argumenty
            + QStringLiteral(":\"W_DATAINSERT\", :\"W_UZYTKINSERT\") RETURNING_VALUES :\"O_ILE\", :\"O_ID\", :\"O_PLEC\","
                             " :\"O_ZAPISANE\"; SUSPEND; IF (O_ILE <> 0 OR O_ZAPISANE <> 3) THEN LEAVE;");
    }
    sql += QStringLiteral(" LEAVE; END"
                          " IF (O_ILE = 1 AND O_ZAPISANE = 2) THEN"
                          " FOR SELECT DataZatr, DataZak FROM OPracow WHERE IdPrac = :\"O_ID\" AND IdStan = :\"V_STAN\""
                          " ORDER BY DataZatr INTO :\"O_OD\", :\"O_DO\" DO BEGIN O_NR = 0; SUSPEND; END"
                          " END");
    return m_tekstyBloku.insert(wierszy, sql).value();
}

QList<ImportZatrudn::NowaOsoba> ImportZatrudn::blokOsob(const QList<LiniaImportu> &linie)
{
    if (linie.isEmpty())
        return {};
    const int poleId = m_u.uklad.poleIdentyfikatora();
    QVariantList wartosci;
    for (const LiniaImportu &l : linie) {
        wartosci << l.w.tekst(poleId);
        wartosci += l.dane.wartosci;
        wartosci << l.idStan << wartoscDaty(l.w.dataZatr) << wartoscDaty(l.w.dataZak) << l.idZawod;
    }
    wartosci << ProgramState::now() << m_u.uzytkownik;
    QSqlQuery &q = m_sql.run(tekstBloku(linie.first().dane, int(linie.size())), wartosci);
    // Through a server a failure of the statement may come with its first row: nothing of
    // it is written then.
    QList<NowaOsoba> wyniki;
    while (sqlNext(q)) {
        const int nr = q.value(0).toInt();
        if (nr == 0) { // a row of the person on the station, after the last line's status
            if (wyniki.isEmpty())
                break;
            NowaOsoba &o = wyniki.last();
            if (!o.wiersze)
                o.wiersze.emplace();
            o.wiersze->append({jakoData(q.value(5)), jakoData(q.value(6))});
            continue;
        }
        NowaOsoba o;
        o.ile = q.value(1).toInt();
        o.osoba = {q.value(2).toInt(), q.value(3).toInt()};
        o.zapisane = o.ile <= 1 ? q.value(4).toInt() : 0;
        // One person written whole has rows on the station (none when it had none).
        if (o.ile == 1 && o.zapisane == NowaOsoba::kWszystkieIstniejacej)
            o.wiersze.emplace();
        wyniki.append(o);
    }
    return wyniki;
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

LiczbyPlci ImportZatrudn::czescOsoby(const QList<WierszStanowiska> &wiersze, const QDate &data, int plec)
{
    // As the counts' statement: each row valid at the date counts once.
    LiczbyPlci razem{};
    const LiczbyPlci klasy = klasyPlci(plec);
    for (const WierszStanowiska &w : wiersze)
        if (w.od <= data && (!w.doDnia.isValid() || w.doDnia >= data))
            for (std::size_t i = 0; i < razem.size(); ++i)
                razem[i] += klasy[i];
    return razem;
}

std::optional<ImportZatrudn::Obsada> ImportZatrudn::liczPrzed(int idStan, int idOsoby,
                                                             const std::optional<LiczbyPlci> &osoby)
{
    auto oznaczony = m_oznaczone.constFind(idStan);
    if (oznaczony == m_oznaczone.constEnd())
        oznaczony = m_oznaczone.insert(idStan,
            m_sql.scalar(QStringLiteral("SELECT ZmStrZatr FROM OStanow WHERE Id = ?"), {idStan}).toInt() == 1);
    if (oznaczony.value())
        return std::nullopt;
    auto sesja = m_sesje.constFind(idStan);
    if (sesja == m_sesje.constEnd()) {
        const SesjaOceny s = DataOstSesji(m_sql, idStan);
        sesja = m_sesje.insert(idStan, s.istnieje() ? std::optional<QDate>(s.data) : std::nullopt);
    }
    if (!sesja.value())
        return std::nullopt;
    const QDate data = *sesja.value();
    auto razem = m_obsada.constFind(idStan);
    if (razem == m_obsada.constEnd())
        razem = m_obsada.insert(idStan, LiczZatrPlec(m_sql, idStan, data));
    if (osoby)
        return Obsada{razem.value(), *osoby};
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
    if (UstawZmStrZatr(m_sql, idStan, przed->razem, po))
        m_oznaczone.insert(idStan, true);
}

std::pair<int, int> ImportZatrudn::zakresNowych()
{
    if (m_nowe.isEmpty())
        return {1, 0};
    const auto [od, doKlucza] = std::minmax_element(m_nowe.cbegin(), m_nowe.cend());
    bool tylkoNowe = true;
    // The periods too: a period of nobody in the persons is released as well.
    for (const char *sql : {"SELECT IdOsoby FROM ODanOs WHERE IdOsoby BETWEEN ? AND ?",
                            "SELECT IdPrac FROM OStanZatr WHERE IdPrac BETWEEN ? AND ?"}) {
        QSqlQuery &q = m_sql.run(QString::fromLatin1(sql), {*od, *doKlucza});
        while (sqlNext(q))
            tylkoNowe = tylkoNowe && m_nowe.contains(q.value(0).toInt());
    }
    return tylkoNowe ? std::pair{*od, *doKlucza} : std::pair{1, 0};
}

void ImportZatrudn::Uzupdane()
{
    const QVariant d = wartoscDaty(m_u.dataOdniesienia);
    // New persons' rows went in unmarked, confirmed by the file all the same: passed by
    // through the range of their keys where it holds nobody else, one by one otherwise.
    const auto [odNowych, doNowych] = zakresNowych();
    QList<std::pair<int, int>> przypisania;
    {
        QSqlQuery &q = m_sql.run(
            QStringLiteral("SELECT DISTINCT OPracow.IdPrac, OPracow.IdStan FROM OPracow, ODanOs"
                           " WHERE ODanOs.IdOsoby = OPracow.IdPrac AND OPracow.Stat = 0 AND OPracow.DataZak IS NULL"
                           " AND OPracow.IdPrac NOT BETWEEN ? AND ?"),
            {odNowych, doNowych});
        while (sqlNext(q))
            if (!m_nowe.contains(q.value(0).toInt()))
                przypisania.append({q.value(0).toInt(), q.value(1).toInt()});
    }
    for (const auto &[prac, stan] : przypisania) {
        // A user who sees part of the structure releases nobody from the rest of it.
        if (m_u.aOsobWysw == 0 && m_u.dostepDoElem && !m_u.dostepDoElem(stan))
            continue;
        const std::optional<Obsada> przed = liczPrzed(stan, prac);
        m_przypisania.zwolnij(prac, stan, d);
        liczPo(stan, prac, przed);
    }
    // The enterprise periods the file did not confirm, of persons left without an open
    // assignment.
    const std::pair<int, int> nowi{odNowych, doNowych};
    if (odNowych > doNowych && !m_nowe.isEmpty()) {
        // New persons' periods the release would take are marked first (few: the persons left
        // without an open assignment).
        QList<int> nowe;
        for (int osoba : m_okresy.niepotwierdzone(nowi))
            if (m_nowe.contains(osoba))
                nowe << osoba;
        for (int osoba : nowe)
            m_okresy.oznaczNiepotwierdzone(nowi, osoba);
    }
    if (m_u.aOsobWysw == 0 && m_u.dostepDoElem) {
        // A user who sees part of the structure releases only persons whose latest station
        // lies in it: one without any station, or last on a station he cannot see, is not his.
        // Each person with the latest station in one statement, not one look-up per person.
        QList<int> osoby;
        for (const auto &[osoba, stanowisko] : m_okresy.niepotwierdzoneZeStanowiskiem(nowi))
            if (!stanowisko.isNull() && m_u.dostepDoElem(stanowisko.toInt()))
                osoby << osoba;
        for (int osoba : osoby)
            m_okresy.zwolnijNiepotwierdzone(d, nowi, osoba);
    } else {
        m_okresy.zwolnijNiepotwierdzone(d, nowi);
    }
    m_okresy.zdejmijZnaczniki(ZnacznikiImportu::Niezerowe);
    m_przypisania.zdejmijZnaczniki(ZnacznikiImportu::Niezerowe);
}

} // namespace brym
