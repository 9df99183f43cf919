/*
 * Builds the lines of the employee export. Zapis first reads the structure elements, the
 * occupation codes and the open assignments into hashes. It then walks the employed people in
 * Polish name order and makes one line per assignment, holding the person's fields, the position's
 * code path, its start date and its occupation code. Lines the layout rejects go to the refused
 * list with the person's name; the rest are formatted. zapiszLinie writes the lines out.
 */
#include "records/transfer/EksportZatrudn.h"

#include "platform/Cp1250.h"
#include "platform/SqlRun.h"
#include "core/formats/PolskiPorzadek.h"

#include <QHash>
#include <QSaveFile>

namespace brym {

namespace {

struct Element {
    int rodzic = 0;
    QString kod;
};

// Every element's parent and code, read once.
QHash<int, Element> elementy(const QSqlDatabase &db)
{
    QHash<int, Element> e;
    QSqlQuery q = sqlRun(db, QStringLiteral("SELECT Id,IdRodzStrukt,Kod FROM OStrukt"));
    while (q.next())
        e.insert(q.value(0).toInt(), {q.value(1).toInt(), q.value(2).toString()});
    return e;
}

QStringList sciezka(const QHash<int, Element> &e, int id)
{
    QStringList kody;
    // A missing element or a loop of parents ends the path.
    for (int krok = 0; id != 0 && krok < 64; ++krok) {
        const auto it = e.constFind(id);
        if (it == e.constEnd())
            break;
        // Prepending during the walk up from the element yields the codes root first. For example,
        // element 7 under 3 under root 1 gives the codes of 1, 3 and 7.
        kody.prepend(it->kod);
        id = it->rodzic;
    }
    return kody;
}

QString tabelaZawodow(int kzs)
{
    // Any kzs other than 0 or 1 selects the last table.
    switch (kzs) {
    case 0: return QStringLiteral("DZawody");
    case 1: return QStringLiteral("DNewZawody");
    default: return QStringLiteral("DNewZawody2010");
    }
}

QString tekst(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

} // namespace

QStringList SciezkaKodow(const QSqlDatabase &db, int idElementu)
{
    return sciezka(elementy(db), idElementu);
}

EksportZatrudnionych Zapis(const UstawieniaEksportu &u, const std::function<void(int)> &postep)
{
    const UkladPliku &uklad = u.uklad;
    const QHash<int, Element> struktura = elementy(u.db);
    QHash<int, QString> zawody;
    {
        QSqlQuery q = sqlRun(u.db, QStringLiteral("SELECT Id, Kod FROM ") + tabelaZawodow(u.kzs));
        while (q.next())
            zawody.insert(q.value(0).toInt(), q.value(1).toString());
    }
    struct Przypisanie {
        QDate od;
        int idZawod;
        int idStan;
    };
    QHash<int, QList<Przypisanie>> przypisania;
    {
        // Takes only assignments with no DataZak and no DataUsun, each person's list ordered by
        // start date, then position.
        QSqlQuery q = sqlRun(u.db, QStringLiteral("SELECT IdPrac,DataZatr,IdZawod,IdStan FROM OPracow,OStrukt"
                                                  " WHERE DataZak IS NULL AND OStrukt.Id = OPracow.IdStan"
                                                  " AND DataUsun IS NULL ORDER BY IdPrac, DataZatr, IdStan"));
        while (q.next())
            przypisania[q.value(0).toInt()].append(
                {q.value(1).toDateTime().date(), q.value(2).toInt(), q.value(3).toInt()});
    }

    EksportZatrudnionych wynik;
    // Gives an empty string for a null date, otherwise the date part in the layout's format.
    auto data = [&](const QVariant &v) { return v.isNull() ? QString() : v.toDateTime().date().toString(uklad.formatDaty); };
    QSqlQuery osoby = sqlRun(u.db,
        QStringLiteral("SELECT IdOsoby,Nazwisko,Imie,Pesel,Plec,ImOjca, DataUr, MiejsceUr, DataZatr,NIP, KodPocz, Miejscow, Wojew, "
                       " Ulica, NrUl, NrMiesz, TypDok, NrDok, TypPrac, StopSl, KompSlBhp, TypSlBhp, NEP FROM ODanOs,OStanZatr"
                       " WHERE ODanOs.IdOsoby=OStanZatr.IdPrac AND DataZwol IS NULL ORDER BY ")
            + porzadekPolski({{QStringLiteral("Nazwisko"), 50}, {QStringLiteral("Imie"), 30}}) + QStringLiteral(",IdOsoby"));
    // People with no DataZwol, sorted by surname and first name in Polish order, with IdOsoby
    // breaking ties.
    while (osoby.next()) {
        WierszDanych w;
        const int idOsoby = osoby.value(0).toInt();
        w.ustaw(pole::Nazwisko, tekst(osoby.value(1)));
        w.ustaw(pole::Imie, tekst(osoby.value(2)));
        w.ustaw(pole::Pesel, tekst(osoby.value(3)));
        w.ustaw(pole::Plec, tekst(osoby.value(4)));
        w.ustaw(pole::ImOjca, tekst(osoby.value(5)));
        w.ustaw(pole::DataUr, data(osoby.value(6)));
        w.ustaw(pole::MiejsceUr, tekst(osoby.value(7)));
        w.ustaw(pole::NIP, tekst(osoby.value(9)));
        w.ustaw(pole::KodPocz, tekst(osoby.value(10)));
        w.ustaw(pole::Miejscow, tekst(osoby.value(11)));
        w.ustaw(pole::Wojew, tekst(osoby.value(12)));
        w.ustaw(pole::Ulica, tekst(osoby.value(13)));
        w.ustaw(pole::NrUl, tekst(osoby.value(14)));
        w.ustaw(pole::NrMiesz, tekst(osoby.value(15)));
        w.ustaw(pole::TypDok, tekst(osoby.value(16)));
        w.ustaw(pole::NrDok, tekst(osoby.value(17)));
        w.ustaw(pole::TypPrac, tekst(osoby.value(18)));
        w.ustaw(pole::StopSl, tekst(osoby.value(19)));
        w.ustaw(pole::KompSlBhp, tekst(osoby.value(20)));
        w.ustaw(pole::TypSlBhp, tekst(osoby.value(21)));
        w.ustaw(pole::NEP, tekst(osoby.value(22)));

        QList<WierszDanych> linie;
        const QList<Przypisanie> biezace = przypisania.value(idOsoby);
        for (const Przypisanie &p : biezace) {
            // With aOsobWysw 0 and a visibility test given, assignments the test refuses are left
            // out.
            if (u.aOsobWysw == 0 && u.stanowiskoWidoczne && !u.stanowiskoWidoczne(p.idStan))
                continue;
            WierszDanych l = w;
            l.kody = sciezka(struktura, p.idStan);
            l.ustaw(pole::DataZatr, p.od.toString(uklad.formatDaty));
            l.ustaw(pole::KodZawodu, p.idZawod != 0 ? zawody.value(p.idZawod) : QString());
            linie << l;
        }
        // With aOsobWysw 2, a person without open assignments still gets one line, dated from
        // column 8 and with no codes or occupation.
        if (biezace.isEmpty() && u.aOsobWysw == 2) {
            WierszDanych l = w;
            l.ustaw(pole::DataZatr, data(osoby.value(8)));
            linie << l;
        }
        for (const WierszDanych &l : linie) {
            const QString blad = bladZapisu(l, uklad);
            if (!blad.isEmpty()) {
                const int poleId = uklad.poleIdentyfikatora();
                // Surname, space and first name, then the identifier field in brackets when the
                // layout has one, then a colon and the error. A person appears once per failing
                // line.
                wynik.odrzuceni << w.tekst(pole::Nazwisko) + QLatin1Char(' ') + w.tekst(pole::Imie)
                        + (poleId ? QStringLiteral(" (") + w.tekst(poleId) + QLatin1Char(')') : QString())
                        + QStringLiteral(": ") + blad;
                continue;
            }
            wynik.linie << zapiszWiersz(l, uklad);
            // The callback gets the count of lines accepted so far.
            if (postep)
                postep(int(wynik.linie.size()));
        }
    }
    return wynik;
}

bool zapiszLinie(const QString &sciezka, const QStringList &linie)
{
    // QSaveFile replaces the target only on commit, so any failure leaves an existing file
    // untouched.
    QSaveFile plik(sciezka);
    if (!plik.open(QIODevice::WriteOnly))
        return false;
    QByteArray bajty;
    for (const QString &l : linie)
        bajty += toWindows1250(l) + "\r\n";
    if (plik.write(bajty) != bajty.size())
        return false;
    return plik.commit();
}

} // namespace brym
