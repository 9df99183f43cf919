/*
 * Exports a branch of a structure tree as text lines and imports such lines back as a plan of new
 * elements. Each line holds four comma-separated fields: short name, code, type and creation date.
 * In front of them goes either tabs giving the depth below the exported element, or the ancestor
 * codes followed by "|,". Eksport walks the tree-ordered list from the chosen element, and Zapis
 * and CzytajLinie turn lines into UTF-8 bytes and back. Importuj takes the layout from the first
 * line and finds each row's parent in a Drzewo copy that grows as rows are accepted; ListaBledow
 * prints the refused rows.
 */
#include "core/PlikStruktury.h"

#include "core/FormatyProgramu.h"
#include "platform/IniFile.h"

#include <QHash>

namespace brym::PlikStruktury {

namespace {

// An invalid creation date leaves the last field empty, so the line still ends in a comma after
// the type, e.g. "Hala,H1,0,".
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
    // Splitting from the end lets a name keep its commas: "Hala, nowa,H1,0,X" gives name "Hala,
    // nowa", code "H1", type "0" and date "X".
    QStringList czesci = tekst.split(QLatin1Char(','));
    Pola p;
    if (czesci.size() >= 4) {
        p.data = czesci.takeLast();
        p.typ = czesci.takeLast();
        p.kod = czesci.takeLast();
        p.skrotNazwa = czesci.join(QLatin1Char(','));
    } else {
        // With fewer than four parts the missing fields come out empty, so the import's type or
        // date check refuses the row.
        p.skrotNazwa = czesci.value(0);
        p.kod = czesci.value(1);
        p.typ = czesci.value(2);
        p.data = czesci.value(3);
    }
    return p;
}

// The tree as the import sees it while it adds to it.
class Drzewo {
public:
    // Copies the list and indexes it by element id; the index holds positions in m_wezly, not
    // pointers.
    explicit Drzewo(const QList<Element> &wezly) : m_wezly(wezly)
    {
        for (int i = 0; i < m_wezly.size(); ++i)
            m_indeks.insert(m_wezly[i].id, i);
    }
    const Element *element(int id) const
    {
        const auto it = m_indeks.constFind(id);
        // The pointer points into m_wezly, so it is no longer valid after dodaj inserts into the
        // list.
        return it == m_indeks.constEnd() ? nullptr : &m_wezly[*it];
    }
    // The first element, in tree order, whose code and ancestors' codes end the path.
    const Element *wgSciezki(const QStringList &kody) const
    {
        // The walk goes upward from each candidate while comparing codes from the end of the path.
        // The candidate is returned as soon as the walk, still matching, reaches an element with
        // idRodzica 0. A mismatch, an unknown parent id or a path used up first moves on to the
        // next candidate, and an empty path matches nothing.
        for (const Element &kandydat : m_wezly) {
            const Element *e = &kandydat;
            for (int i = int(kody.size()) - 1; e && i >= 0; --i) {
                if (e->kod != kody[i])
                    break;
                if (e->idRodzica == 0)
                    return &kandydat;
                e = element(e->idRodzica);
            }
        }
        return nullptr;
    }
    int ileORodzicuIKodzie(int idRodzica, const QString &kod) const
    {
        int n = 0;
        for (const Element &e : m_wezly)
            n += e.idRodzica == idRodzica && e.kod == kod;
        return n;
    }
    // Adds the element as the last one of its parent's branch.
    void dodaj(const Element &nowy)
    {
        // With no known parent (a root element) the new one goes at the end of the list.
        int gdzie = int(m_wezly.size());
        if (const Element *rodzic = element(nowy.idRodzica)) {
            // The scan starts just after the parent and skips every deeper element that follows
            // it. Example: parent at index 2 on level 1, indexes 3 and 4 on level 2, index 5 on
            // level 1, so the insert lands at 5.
            gdzie = int(rodzic - m_wezly.constData()) + 1;
            while (gdzie < m_wezly.size() && m_wezly[gdzie].poziom > rodzic->poziom)
                ++gdzie;
        }
        m_wezly.insert(gdzie, nowy);
        // The insert shifts the positions of later elements, so the whole index is rebuilt.
        m_indeks.clear();
        for (int i = 0; i < m_wezly.size(); ++i)
            m_indeks.insert(m_wezly[i].id, i);
    }

private:
    QList<Element> m_wezly;
    QHash<int, int> m_indeks;
};

} // namespace

// The list must be in tree order, each element followed by its descendants, because the branch
// ends at the first element not deeper than the start one.
QStringList Eksport(const QList<Element> &wezly, int biezacy, const QStringList &kodyPrzodkow, Uklad uklad)
{
    QStringList linie;
    // An index outside the list gives no lines.
    if (biezacy < 0 || biezacy >= wezly.size())
        return linie;
    const int bazowy = wezly[biezacy].poziom;
    QString sciezkaRodzica;
    // Each ancestor code is followed by a comma, e.g. ancestors A and B give "A,B,".
    for (const QString &kod : kodyPrzodkow)
        sciezkaRodzica += kod + QLatin1Char(',');
    QHash<int, QString> kodPoziomu; // the code of the last element met on each level
    for (int i = biezacy; i < wezly.size(); ++i) {
        const Element &e = wezly[i];
        // Relies on tree order: the first later element on the start level or higher ends the
        // branch.
        if (i > biezacy && e.poziom <= bazowy)
            break;
        if (uklad == Uklad::Tabulacja) {
            // The start element gets no tab, its children one tab, and so on.
            linie << QString(e.poziom - bazowy, QLatin1Char('\t')) + pola(e);
        } else {
            QString sciezka = sciezkaRodzica;
            // In tree order the last element met on each level above is this element's ancestor.
            // Example: ancestors "A,", start B on level 1, child C on level 2 give "A,|,B,..." and
            // "A,B,|,C,...".
            for (int poziom = bazowy; poziom < e.poziom; ++poziom)
                sciezka += kodPoziomu.value(poziom) + QLatin1Char(',');
            linie << sciezka + QStringLiteral("|,") + pola(e);
        }
        kodPoziomu.insert(e.poziom, e.kod);
    }
    return linie;
}

QByteArray Zapis(const QStringList &linie)
{
    QByteArray bajty;
    // Every line, the last one included, ends in a line break.
    for (const QString &linia : linie)
        bajty += linia.toUtf8() + '\n';
    return bajty;
}

QStringList CzytajLinie(const QByteArray &bajty)
{
    QString tekst = IniFile::decode(bajty);
    // CRLF is turned into LF first, so a lone CR stays part of the line text.
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (tekst.isEmpty())
        return {};
    QStringList linie = tekst.split(QLatin1Char('\n'));
    if (tekst.endsWith(QLatin1Char('\n')))
        linie.removeLast(); // the break that ends the last line starts no new one
    return linie;
}

Uklad UkladPliku(const QStringList &linie, Uklad dotychczasowy)
{
    if (linie.isEmpty())
        return dotychczasowy;
    // Only the first line decides: any "|" in it means the code-path layout.
    return linie.first().contains(QLatin1Char('|')) ? Uklad::Kody : Uklad::Tabulacja;
}

// licznik is a copy, so new ids run from licznik + 1 upward. The caller has to keep track of the
// ids it hands out. krok is called once for each row before the row is handled.
Plan Importuj(const QStringList &linie, const QList<Element> &wezly, int start, int licznik,
              const std::function<void()> &krok)
{
    Plan plan;
    plan.uklad = UkladPliku(linie, Uklad::Kody);
    Drzewo drzewo(wezly);
    // A start outside the list imports at the top level, under parent id 0. Otherwise rows without
    // tabs become children of the start element, one level below it.
    const bool poziomZerowy = start < 0 || start >= wezly.size();
    const int idStartu = poziomZerowy ? 0 : wezly[start].id;
    const int bazowy = poziomZerowy ? 0 : wezly[start].poziom + 1;
    // Indentation: the element created last from a row of the level above, per level.
    QHash<int, int> rodzicPoziomu;

    for (int nr = 0; nr < linie.size(); ++nr) {
        if (krok)
            krok();
        const QString &wiersz = linie[nr];
        // Row numbers in the report count from 1.
        auto odrzuc = [&](const QString &przyczyna) { plan.odrzucone.append({przyczyna, nr + 1, wiersz}); };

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
            // A row without tabs hangs under the start element, or at the top level.
            if (k == 0)
                idRodzica = idStartu;
            else if (k > kNajwiecejTabulacji || !rodzicPoziomu.contains(k))
                przyporzadkowany = false;
            else
                idRodzica = rodzicPoziomu.value(k);
        } else {
            const int kreska = int(wiersz.indexOf(QLatin1Char('|')));
            const QString sciezka = kreska < 0 ? QString() : wiersz.left(kreska);
            // "|," is skipped after the bar; a row without a bar is all fields and has an empty
            // path.
            reszta = kreska < 0 ? wiersz : wiersz.mid(kreska + 2);
            // The trailing comma leaves an empty last part, which is dropped: "A,B," gives
            // ["A","B"], and an empty path gives no codes.
            const QStringList kody = sciezka.split(QLatin1Char(',')).mid(0, sciezka.count(QLatin1Char(',')));
            const Element *rodzic = kody.size() > kNajwiecejKodow ? nullptr : drzewo.wgSciezki(kody);
            idRodzica = rodzic ? rodzic->id : 0;
            // An empty path is accepted only in a top-level import. Otherwise the path must lead
            // to an existing element and stay within kNajwiecejKodow codes.
            if ((!rodzic && !poziomZerowy) || (!kody.isEmpty() && !rodzic) || kody.size() > kNajwiecejKodow)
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
        // Only type 0 or 1 is accepted.
        typOk = typOk && (typ == 0 || typ == 1);
        const QDate data = FormatyProgramu::parseDate(p.data);
        if (!typOk || !data.isValid()) {
            odrzuc(!typOk && !data.isValid() ? kBlednyTypIData : !typOk ? kBlednyTyp : kBlednaData);
            continue;
        }
        // A duplicate adds one rejection entry for each sibling with the same code, so the same
        // row can be listed several times.
        if (const int ile = drzewo.ileORodzicuIKodzie(idRodzica, p.kod); ile > 0) {
            for (int i = 0; i < ile; ++i)
                odrzuc(kKodIstnieje);
            continue;
        }

        Element nowy;
        nowy.id = ++licznik;
        nowy.idRodzica = idRodzica;
        // With tabs the level is the base level plus the tab count. With paths it is one below the
        // parent, or 0 for a top-level element.
        nowy.poziom = plan.uklad == Uklad::Tabulacja ? bazowy + k : (rodzic ? rodzic->poziom + 1 : 0);
        nowy.typ = typ;
        nowy.kod = p.kod;
        nowy.skrotNazwa = p.skrotNazwa;
        nowy.dataUtw = QDateTime(data, QTime(0, 0));
        // Adding to the working tree lets later rows use this element as a parent or clash with
        // its code.
        drzewo.dodaj(nowy);
        plan.nowe.append(nowy);
        if (plan.uklad == Uklad::Tabulacja)
            rodzicPoziomu.insert(k + 1, nowy.id);
    }
    return plan;
}

QByteArray ListaBledow(const QList<Odrzucenie> &odrzucone)
{
    QString tekst;
    // Each entry gives the reason and row number, then the row indented by six spaces, then a line
    // holding one space.
    for (const Odrzucenie &o : odrzucone)
        tekst += o.przyczyna + QStringLiteral(" występujący w wierszu nr : ") + QString::number(o.nrWiersza)
            + QLatin1Char('\n') + QStringLiteral("      ") + o.wiersz + QLatin1Char('\n') + QStringLiteral(" \n");
    return tekst.toUtf8();
}

} // namespace brym::PlikStruktury
