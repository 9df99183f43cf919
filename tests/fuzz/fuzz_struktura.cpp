// Fuzz target: the structure text file. The first byte chooses what the rest is:
//   even: a file from outside, imported into a small tree (FuzzRecords.h) at the top level
//         or under one of its elements; every line but a blank one is planned or refused
//         (a line that cannot be decoded among the refused), and what is
//         planned is a sound tree: new keys in order, each under an existing element that is
//         not a work station, one level below it, no code twice under one parent;
//   odd:  a recipe of a tree (shape, codes, names, types, dates); one of its branches is
//         written in a layout and read back into the tree without that branch, which must
//         give the same branch again. Only trees the writer can carry are made: up to 16
//         levels, codes unique in the tree and without "," or "|", names without "|",
//         line breaks or tabs and without blanks at their ends, work stations without
//         children, valid dates.
#include "FuzzRecords.h"
#include "FuzzSupport.h"

#include "core/formats/FormatyProgramu.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstdlib>

namespace {

using namespace brym;
using PlikStruktury::Element;

const QList<Element> &drzewo()
{
    static const QList<Element> d = fuzz::drzewoProbne();
    return d;
}

void sprawdzPlan(const QList<WierszTekstu> &wiersze, const QList<Element> &wezly, int licznik)
{
    const int start = int(licznik % (wezly.size() + 1)) - 1; // -1: the top level
    const PlikStruktury::Plan plan = PlikStruktury::ImportujWiersze(wiersze, wezly, start, licznik);
    QHash<int, Element> znane;
    QSet<std::pair<int, QString>> kody;
    for (const Element &e : wezly) {
        znane.insert(e.id, e);
        kody.insert({e.idRodzica, e.kod});
    }
    int klucz = licznik;
    for (const Element &e : plan.nowe) {
        if (e.id != ++klucz || (e.typ != 0 && e.typ != 1) || !e.dataUtw.isValid())
            abort();
        if (e.idRodzica == 0) {
            if (e.poziom != 0)
                abort();
        } else {
            const auto rodzic = znane.constFind(e.idRodzica);
            if (rodzic == znane.constEnd() || rodzic->typ == 1 || e.poziom != rodzic->poziom + 1)
                abort();
        }
        if (kody.contains({e.idRodzica, e.kod}))
            abort();
        kody.insert({e.idRodzica, e.kod});
        znane.insert(e.id, e);
    }
    QSet<int> odrzucone;
    for (const PlikStruktury::Odrzucenie &o : plan.odrzucone) {
        if (o.nrWiersza < 1 || o.nrWiersza > wiersze.size() || o.wiersz != wiersze[o.nrWiersza - 1].tekst
            || wiersze[o.nrWiersza - 1].pusty())
            abort();
        odrzucone.insert(o.nrWiersza);
    }
    const auto puste = std::count_if(wiersze.begin(), wiersze.end(), [](const WierszTekstu &w) { return w.pusty(); });
    if (plan.nowe.size() + odrzucone.size() + puste != wiersze.size())
        abort();
    PlikStruktury::ListaBledow(plan.odrzucone);
}

QString tekst(FuzzedDataProvider &dane, const QString &alfabet, int najwiecej)
{
    QString t;
    const int dlugosc = dane.ConsumeIntegralInRange(0, najwiecej);
    for (int i = 0; i < dlugosc; ++i)
        t += alfabet[dane.ConsumeIntegralInRange<qsizetype>(0, alfabet.size() - 1)];
    return t;
}

// A tree in tree order from the recipe.
QList<Element> zbudujDrzewo(FuzzedDataProvider &dane)
{
    static const QString alfabetKodu = QStringLiteral("ABCXYZ019ĄŁŻ-.");
    static const QString alfabetNazwy = QStringLiteral("abc XYZ ąęłóśżź,.-()/0123456789");
    QList<Element> wezly;
    QSet<QString> kody;
    const int ile = dane.ConsumeIntegralInRange(1, 48);
    QList<int> sciezka; // keys of the last element met on each level
    for (int i = 0; i < ile && dane.remaining_bytes() > 0; ++i) {
        Element e;
        e.id = 10 + 3 * i;
        const int najglebiej = wezly.isEmpty() ? 0
            : wezly.last().typ == 1 ? wezly.last().poziom
                                    : std::min(wezly.last().poziom + 1, PlikStruktury::kNajwiecejTabulacji);
        e.poziom = dane.ConsumeIntegralInRange(0, najglebiej);
        sciezka.resize(e.poziom);
        e.idRodzica = e.poziom == 0 ? 0 : sciezka.last();
        e.typ = dane.ConsumeBool() ? 1 : 0;
        e.kod = tekst(dane, alfabetKodu, 6);
        if (e.kod.isEmpty() || kody.contains(e.kod))
            e.kod += QStringLiteral("K%1").arg(i);
        kody.insert(e.kod);
        e.skrotNazwa = tekst(dane, alfabetNazwy, 20).trimmed();
        e.dataUtw = QDateTime(QDate(dane.ConsumeIntegralInRange(1900, 2099), dane.ConsumeIntegralInRange(1, 12),
                                    dane.ConsumeIntegralInRange(1, 28)),
                              QTime(0, 0));
        wezly << e;
        sciezka << e.id;
    }
    return wezly;
}

void sprawdzPowrot(FuzzedDataProvider &dane)
{
    const QList<Element> wezly = zbudujDrzewo(dane);
    if (wezly.isEmpty())
        return;
    const int biezacy = dane.ConsumeIntegralInRange<int>(0, int(wezly.size()) - 1);
    const auto uklad = dane.ConsumeBool() ? PlikStruktury::Uklad::Kody : PlikStruktury::Uklad::Tabulacja;
    const Element &korzen = wezly[biezacy];

    QHash<int, int> indeks;
    for (int i = 0; i < wezly.size(); ++i)
        indeks.insert(wezly[i].id, i);
    QStringList kodyPrzodkow;
    for (int id = korzen.idRodzica; id != 0; id = wezly[indeks.value(id)].idRodzica)
        kodyPrzodkow.prepend(wezly[indeks.value(id)].kod);

    int koniec = biezacy + 1;
    while (koniec < wezly.size() && wezly[koniec].poziom > korzen.poziom)
        ++koniec;
    const QList<Element> galaz = wezly.mid(biezacy, koniec - biezacy);
    QList<Element> reszta = wezly.mid(0, biezacy) + wezly.mid(koniec);
    int start = -1;
    for (int i = 0; i < reszta.size(); ++i)
        if (reszta[i].id == korzen.idRodzica)
            start = i;

    const QStringList linie = PlikStruktury::Eksport(wezly, biezacy, kodyPrzodkow, uklad);
    const QStringList przeczytane = PlikStruktury::CzytajLinie(PlikStruktury::Zapis(linie));
    if (przeczytane != linie || linie.size() != galaz.size())
        abort();
    if (PlikStruktury::UkladPliku(przeczytane, PlikStruktury::Uklad::Kody) != uklad)
        abort();
    const int licznik = 10 + 3 * int(wezly.size());
    const PlikStruktury::Plan plan = PlikStruktury::Importuj(przeczytane, reszta, start, licznik);
    if (!plan.odrzucone.isEmpty() || plan.nowe.size() != galaz.size())
        abort();
    QHash<int, int> nowyKlucz{{korzen.idRodzica, korzen.idRodzica}};
    for (int i = 0; i < galaz.size(); ++i) {
        const Element &a = galaz[i];
        const Element &b = plan.nowe[i];
        if (b.kod != a.kod || b.skrotNazwa != a.skrotNazwa || b.typ != a.typ || b.poziom != a.poziom
            || b.dataUtw.date() != a.dataUtw.date() || !nowyKlucz.contains(a.idRodzica)
            || b.idRodzica != nowyKlucz.value(a.idRodzica))
            abort();
        nowyKlucz.insert(a.id, b.id);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    FormatyProgramu::setShortDateFormat(fuzz::formatyDaty().value((data[0] >> 1) % fuzz::formatyDaty().size()));
    if (data[0] % 2 == 0) {
        const QByteArray bajty = fuzz::inputBytes(data + 2, size - 2);
        sprawdzPlan(PlikStruktury::CzytajWiersze(bajty).lista(), drzewo(), 7 + data[1] % 8);
    } else {
        FuzzedDataProvider dane(data + 1, size - 1);
        sprawdzPowrot(dane);
    }
    return 0;
}
