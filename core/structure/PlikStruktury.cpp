#include "core/structure/PlikStruktury.h"

#include "core/formats/FormatyProgramu.h"

#include <QHash>

#include <algorithm>
#include <utility>

namespace brym::PlikStruktury {

namespace {

QString pola(const Element &e)
{
    return e.skrotNazwa + QLatin1Char(',') + e.kod + QLatin1Char(',') + QString::number(e.typ) + QLatin1Char(',')
        + (e.dataUtw.isValid() ? FormatyProgramu::formatDate(e.dataUtw.date()) : QString());
}

struct Pola {
    QString skrotNazwa, kod, typ, data;
};

// The four fields; a name may hold "," (code, type and date are the last three fields).
Pola rozdziel(const QString &tekst)
{
    QStringList czesci = tekst.split(QLatin1Char(','));
    Pola p;
    if (czesci.size() >= 4) {
        p.data = czesci.takeLast();
        p.typ = czesci.takeLast();
        p.kod = czesci.takeLast();
        p.skrotNazwa = czesci.join(QLatin1Char(','));
    } else {
        p.skrotNazwa = czesci.value(0);
        p.kod = czesci.value(1);
        p.typ = czesci.value(2);
        p.data = czesci.value(3);
    }
    return p;
}

// The tree as the import sees it while it adds to it. Every look-up is by key (an element's
// Id, a code, a parent and a code), so planning a file costs the same for each line however
// large the tree and the file grow.
class Drzewo {
public:
    explicit Drzewo(const QList<Element> &wezly)
    {
        m_wezly.reserve(wezly.size());
        for (const Element &e : wezly)
            dodaj(e);
    }
    const Element *element(int id) const
    {
        const auto it = m_indeks.constFind(id);
        return it == m_indeks.constEnd() ? nullptr : &m_wezly[*it].e;
    }
    // The first element, in tree order, whose code and ancestors' codes end the path.
    const Element *wgSciezki(const QStringList &kody) const
    {
        if (kody.isEmpty())
            return nullptr;
        const Wezel *najlepszy = nullptr;
        for (int i : m_wgKodu.value(kody.last())) {
            const Wezel &kandydat = m_wezly[i];
            if (pasuje(kandydat, kody) && (!najlepszy || wczesniej(kandydat, *najlepszy)))
                najlepszy = &kandydat;
        }
        return najlepszy ? &najlepszy->e : nullptr;
    }
    int ileORodzicuIKodzie(int idRodzica, const QString &kod) const
    {
        return m_wgRodzicaIKodu.value(std::pair(idRodzica, kod));
    }
    // Adds the element as the last one of its parent's branch (as the last top-level one
    // when its parent is not in the tree).
    void dodaj(const Element &nowy)
    {
        Wezel w{nowy, -1, 0};
        const auto rodzic = m_indeks.constFind(nowy.idRodzica);
        if (nowy.idRodzica != 0 && rodzic != m_indeks.constEnd()) {
            w.rodzic = *rodzic;
            w.miejsce = m_wezly[*rodzic].dzieci++;
        } else {
            w.miejsce = m_szczytowych++;
        }
        const int i = int(m_wezly.size());
        m_wezly.append(w);
        m_indeks.insert(nowy.id, i);
        m_wgKodu[nowy.kod].append(i);
        ++m_wgRodzicaIKodu[std::pair(nowy.idRodzica, nowy.kod)];
    }

private:
    struct Wezel {
        Element e;
        int rodzic = -1; // index of the parent's node, -1 at the top
        int miejsce = 0; // place among the parent's children, in tree order
        int dzieci = 0;
    };

    bool pasuje(const Wezel &kandydat, const QStringList &kody) const
    {
        const Element *e = &kandydat.e;
        for (int i = int(kody.size()) - 1; e && i >= 0; --i) {
            if (e->kod != kody[i])
                return false;
            if (e->idRodzica == 0)
                return true;
            e = element(e->idRodzica);
        }
        return false; // the codes ran out first, or an ancestor is missing
    }
    // The places of the node and its ancestors from the top.
    QList<int> miejsca(const Wezel &w) const
    {
        QList<int> m;
        for (const Wezel *x = &w; x; x = x->rodzic < 0 ? nullptr : &m_wezly[x->rodzic])
            m.prepend(x->miejsce);
        return m;
    }
    bool wczesniej(const Wezel &a, const Wezel &b) const { return miejsca(a) < miejsca(b); }

    QList<Wezel> m_wezly;
    QHash<int, int> m_indeks;
    QHash<QString, QList<int>> m_wgKodu;
    QHash<std::pair<int, QString>, int> m_wgRodzicaIKodu;
    int m_szczytowych = 0;
};

} // namespace

QStringList Eksport(const QList<Element> &wezly, int biezacy, const QStringList &kodyPrzodkow, Uklad uklad)
{
    QStringList linie;
    if (biezacy < 0 || biezacy >= wezly.size())
        return linie;
    const int bazowy = wezly[biezacy].poziom;
    QString sciezkaRodzica;
    for (const QString &kod : kodyPrzodkow)
        sciezkaRodzica += kod + QLatin1Char(',');
    QHash<int, QString> kodPoziomu; // the code of the last element met on each level
    for (int i = biezacy; i < wezly.size(); ++i) {
        const Element &e = wezly[i];
        if (i > biezacy && e.poziom <= bazowy)
            break;
        if (uklad == Uklad::Tabulacja) {
            linie << QString(e.poziom - bazowy, QLatin1Char('\t')) + pola(e);
        } else {
            QString sciezka = sciezkaRodzica;
            for (int poziom = bazowy; poziom < e.poziom; ++poziom)
                sciezka += kodPoziomu.value(poziom) + QLatin1Char(',');
            linie << sciezka + QStringLiteral("|,") + pola(e);
        }
        kodPoziomu.insert(e.poziom, e.kod);
    }
    return linie;
}

bool KodDozwolony(const QString &kod)
{
    return !kod.contains(QLatin1Char(',')) && !kod.contains(QLatin1Char('|')) && zakazanyZnak(kod).isEmpty();
}

QString BladEksportu(const QList<Element> &wezly, int biezacy, const QStringList &kodyPrzodkow, Uklad uklad)
{
    const auto zlyKod = [](const QString &kod) {
        return QStringLiteral("kod \"%1\" zawiera znak \",\", \"|\" lub znak sterujący").arg(widocznyWiersz(kod));
    };
    if (uklad == Uklad::Kody)
        for (const QString &kod : kodyPrzodkow)
            if (!KodDozwolony(kod))
                return zlyKod(kod);
    if (biezacy < 0 || biezacy >= wezly.size())
        return {};
    const int bazowy = wezly[biezacy].poziom;
    for (int i = biezacy; i < wezly.size(); ++i) {
        const Element &e = wezly[i];
        if (i > biezacy && e.poziom <= bazowy)
            break;
        if (!KodDozwolony(e.kod))
            return zlyKod(e.kod);
        if (!zakazanyZnak(e.skrotNazwa).isEmpty())
            return QStringLiteral("nazwa \"%1\" zawiera znak sterujący").arg(widocznyWiersz(e.skrotNazwa));
    }
    return {};
}

QByteArray Zapis(const QStringList &linie)
{
    QByteArray bajty;
    for (const QString &linia : linie)
        bajty += linia.toUtf8() + '\n';
    return bajty;
}

WierszePliku CzytajWiersze(const QByteArray &bajty)
{
    return wierszeTekstu(bajty, true);
}

OdczytWierszy CzytajWiersze(QIODevice &wejscie)
{
    return czytajWiersze(wejscie, true);
}

QStringList CzytajLinie(const QByteArray &bajty)
{
    QStringList linie;
    for (const WierszTekstu &w : CzytajWiersze(bajty))
        linie << w.tekst;
    return linie;
}

namespace {

// Where the codes of a codes-layout line end: the first "|" that stands at the start of the
// line or right after a ",", and is followed by ","; -1 when there is none.
qsizetype kreskaKodow(const QString &linia)
{
    for (qsizetype i = linia.indexOf(QLatin1Char('|')); i >= 0; i = linia.indexOf(QLatin1Char('|'), i + 1))
        if ((i == 0 || linia.at(i - 1) == QLatin1Char(',')) && i + 1 < linia.size() && linia.at(i + 1) == QLatin1Char(','))
            return i;
    return -1;
}

// Whether the line reads as the four fields of the indentation layout: a name, a code, a
// type and a date.
bool czytelnyWgTabulacji(const QString &linia)
{
    const QStringList czesci = linia.split(QLatin1Char(','));
    if (czesci.size() < 4)
        return false;
    bool liczba = false;
    czesci.at(czesci.size() - 2).toInt(&liczba);
    return liczba && FormatyProgramu::parseDate(czesci.last()).isValid();
}

bool pusty(const QString &linia) { return linia.trimmed().isEmpty(); }

// The layout of the lines (UkladPliku), tekst giving a line's text and wciety whether any
// line starts with a tab. The lines are walked in order up to their second non-empty one.
template <typename Zakres, typename Tekst, typename Wciety>
Uklad ukladWierszy(const Zakres &linie, Tekst tekst, Wciety wciety, Uklad dotychczasowy)
{
    // A name may hold "|" (the element dialog accepts it): the first line reads as codes
    // only when its "|" ends a list of codes; the indentation of any line, or several lines
    // of which none is indented, settle what is left. One line that reads both ways is
    // read as the check box says.
    const auto niepusty = [&](const auto &l) { return !pusty(tekst(l)); };
    auto it = std::find_if(linie.begin(), linie.end(), niepusty);
    if (it == linie.end())
        return dotychczasowy;
    const QString pierwsza = tekst(*it);
    if (kreskaKodow(pierwsza) < 0)
        return Uklad::Tabulacja;
    if (wciety())
        return Uklad::Tabulacja;
    if (!czytelnyWgTabulacji(pierwsza))
        return Uklad::Kody;
    if (std::find_if(++it, linie.end(), niepusty) != linie.end())
        return Uklad::Kody;
    return dotychczasowy;
}

} // namespace

Uklad UkladPliku(const QStringList &linie, Uklad dotychczasowy)
{
    const auto wciety = [&] {
        return std::any_of(linie.begin(), linie.end(), [](const QString &l) { return l.startsWith(QLatin1Char('\t')); });
    };
    return ukladWierszy(linie, [](const QString &l) -> const QString & { return l; }, wciety, dotychczasowy);
}

Plan Importuj(const QStringList &linie, const QList<Element> &wezly, int start, int licznik,
              const std::function<void()> &krok, Uklad dotychczasowy)
{
    QList<WierszTekstu> wiersze;
    wiersze.reserve(linie.size());
    for (const QString &l : linie)
        wiersze.append({l, {}});
    return ImportujWiersze(wiersze, wezly, start, licznik, krok, dotychczasowy);
}

namespace {

const QString &tekstWiersza(const WierszTekstu &w) { return w.tekst; }

Uklad ukladWierszy(const QList<WierszTekstu> &wiersze, Uklad dotychczasowy)
{
    const auto wciety = [&] {
        return std::any_of(wiersze.begin(), wiersze.end(),
                           [](const WierszTekstu &w) { return w.tekst.startsWith(QLatin1Char('\t')); });
    };
    return ukladWierszy(wiersze, tekstWiersza, wciety, dotychczasowy);
}

// The lines of a file are looked through for a tab in their bytes: each is decoded once, by
// the plan.
Uklad ukladWierszy(const WierszePliku &wiersze, Uklad dotychczasowy)
{
    return ukladWierszy(wiersze, tekstWiersza, [&] { return wiersze.wierszZaczynaSieOd('\t'); }, dotychczasowy);
}

// The plan over lines walked once in order (a list, or the lines of a file decoded one by
// one); each refused row goes to odrzuc as it is found.
template <typename Zakres>
Plan planuj(const Zakres &wiersze, const QList<Element> &wezly, int start, int licznik,
            const std::function<void()> &krok, Uklad dotychczasowy, const Odrzuc &odrzucWiersz)
{
    Plan plan;
    plan.uklad = ukladWierszy(wiersze, dotychczasowy);
    Drzewo drzewo(wezly);
    const bool poziomZerowy = start < 0 || start >= wezly.size();
    const int idStartu = poziomZerowy ? 0 : wezly[start].id;
    const int bazowy = poziomZerowy ? 0 : wezly[start].poziom + 1;
    // Indentation: the element created last from a row of the level above, per level.
    QHash<int, int> rodzicPoziomu;

    int nr = -1;
    for (const WierszTekstu &w : wiersze) {
        ++nr;
        if (krok)
            krok();
        // An empty line says nothing and changes nothing (the parents remembered stay).
        if (w.pusty())
            continue;
        const QString &wiersz = w.tekst;
        auto odrzuc = [&](const QString &przyczyna) {
            ++plan.odrzuconych;
            odrzucWiersz({przyczyna, nr + 1, wiersz});
        };
        if (!w.blad.isEmpty()) {
            odrzuc(w.blad);
            continue;
        }

        int k = 0;
        int idRodzica = 0;
        bool przyporzadkowany = true;
        QString reszta;
        if (plan.uklad == Uklad::Tabulacja) {
            while (k < wiersz.size() && wiersz[k] == QLatin1Char('\t'))
                ++k;
            reszta = wiersz.mid(k);
            // Rows deeper than this one belong to the element this row makes, or to none.
            for (auto it = rodzicPoziomu.begin(); it != rodzicPoziomu.end();)
                it = it.key() > k ? rodzicPoziomu.erase(it) : std::next(it);
            if (k == 0)
                idRodzica = idStartu;
            else if (k > kNajwiecejTabulacji || !rodzicPoziomu.contains(k))
                przyporzadkowany = false;
            else
                idRodzica = rodzicPoziomu.value(k);
        } else {
            const qsizetype kreska = kreskaKodow(wiersz);
            const QString sciezka = kreska < 0 ? QString() : wiersz.left(kreska);
            reszta = kreska < 0 ? wiersz : wiersz.mid(kreska + 2);
            const QStringList kody = sciezka.split(QLatin1Char(',')).mid(0, sciezka.count(QLatin1Char(',')));
            const Element *rodzic = kody.size() > kNajwiecejKodow ? nullptr : drzewo.wgSciezki(kody);
            idRodzica = rodzic ? rodzic->id : 0;
            if (kreska < 0 || (!rodzic && !poziomZerowy) || (!kody.isEmpty() && !rodzic) || kody.size() > kNajwiecejKodow)
                przyporzadkowany = false;
        }
        const Element *rodzic = drzewo.element(idRodzica);
        // A work station takes no children.
        if (rodzic && rodzic->typ == 1)
            przyporzadkowany = false;
        if (!przyporzadkowany) {
            odrzuc(kBrakPrzyporzadkowania);
            continue;
        }

        const Pola p = rozdziel(reszta);
        bool typOk = false;
        const int typ = p.typ.toInt(&typOk);
        typOk = typOk && (typ == 0 || typ == 1);
        const QDate data = FormatyProgramu::parseDate(p.data);
        if (!typOk || !data.isValid()) {
            odrzuc(!typOk && !data.isValid() ? kBlednyTypIData : !typOk ? kBlednyTyp : kBlednaData);
            continue;
        }
        // What the columns cannot hold would fail the editor's save of all the changes.
        if (p.skrotNazwa.size() > kDlugoscNazwy) {
            odrzuc(kZaDlugaNazwa);
            continue;
        }
        if (p.kod.size() > kDlugoscKodu) {
            odrzuc(kZaDlugiKod);
            continue;
        }
        if (!KodDozwolony(p.kod)) {
            odrzuc(kNiedozwolonyKod);
            continue;
        }
        if (const int ile = drzewo.ileORodzicuIKodzie(idRodzica, p.kod); ile > 0) {
            for (int i = 0; i < ile; ++i)
                odrzuc(kKodIstnieje);
            continue;
        }

        Element nowy;
        nowy.id = ++licznik;
        nowy.idRodzica = idRodzica;
        nowy.poziom = plan.uklad == Uklad::Tabulacja ? bazowy + k : (rodzic ? rodzic->poziom + 1 : 0);
        nowy.typ = typ;
        nowy.kod = p.kod;
        nowy.skrotNazwa = p.skrotNazwa;
        nowy.dataUtw = QDateTime(data, QTime(0, 0));
        drzewo.dodaj(nowy);
        plan.nowe.append(nowy);
        if (plan.uklad == Uklad::Tabulacja)
            rodzicPoziomu.insert(k + 1, nowy.id);
    }
    return plan;
}

// The plan with its refused rows kept in it.
template <typename Zakres>
Plan planZLista(const Zakres &wiersze, const QList<Element> &wezly, int start, int licznik,
                const std::function<void()> &krok, Uklad dotychczasowy)
{
    QList<Odrzucenie> odrzucone;
    Plan plan = planuj(wiersze, wezly, start, licznik, krok, dotychczasowy,
                       [&](const Odrzucenie &o) { odrzucone.append(o); });
    plan.odrzucone = std::move(odrzucone);
    return plan;
}

} // namespace

Plan ImportujWiersze(const QList<WierszTekstu> &wiersze, const QList<Element> &wezly, int start, int licznik,
                     const std::function<void()> &krok, Uklad dotychczasowy)
{
    return planZLista(wiersze, wezly, start, licznik, krok, dotychczasowy);
}

Plan ImportujWiersze(const WierszePliku &wiersze, const QList<Element> &wezly, int start, int licznik,
                     const std::function<void()> &krok, Uklad dotychczasowy)
{
    return planZLista(wiersze, wezly, start, licznik, krok, dotychczasowy);
}

Plan ImportujWiersze(const WierszePliku &wiersze, const QList<Element> &wezly, int start, int licznik,
                     const std::function<void()> &krok, Uklad dotychczasowy, const Odrzuc &odrzuc)
{
    return planuj(wiersze, wezly, start, licznik, krok, dotychczasowy, odrzuc);
}

QByteArray WpisBledu(const Odrzucenie &o)
{
    return (o.przyczyna + QStringLiteral(" występujący w wierszu nr : ") + QString::number(o.nrWiersza)
            + QLatin1Char('\n') + QStringLiteral("      ") + widocznyWiersz(o.wiersz) + QLatin1Char('\n')
            + QStringLiteral(" \n"))
        .toUtf8();
}

QByteArray ListaBledow(const QList<Odrzucenie> &odrzucone)
{
    QByteArray lista;
    for (const Odrzucenie &o : odrzucone)
        lista += WpisBledu(o);
    return lista;
}

} // namespace brym::PlikStruktury
