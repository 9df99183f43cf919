/*
 * Builds and keeps QTreeWidget trees of the organisational structure from OStrukt, holding the
 * run's shared state in one static Stan. BudujDrzewoStruktury runs one query per level, leaves out
 * hidden elements and any whose parent got no node, sorts each level and registers every node in
 * the node list and the first-node map. WezelRodzica resolves parents through that map, so a level
 * can only attach to nodes added before it. KopiujDrzewo repeats the level walk over another
 * tree's nodes and reuses their TStrukt objects. The other functions read nodes back as station Id
 * lists, root Ids, paths and icons.
 */
#include "core/structure/StrukturaDrzewa.h"

#include "core/connection/GlownaBazaDanych.h"
#include "core/settings/OpcjeModulu.h"
#include "core/formats/PolskiPorzadek.h"
#include "core/login/Sesja.h"
#include "core/structure/TStrukt.h"
#include "platform/SqlRun.h"

#include <QHash>
#include <QHeaderView>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTreeWidget>
#include <algorithm>
#include <cmath>
#include <deque>
#include <memory>
#include <optional>

namespace brym {

namespace {

// State behind every static function of StrukturaDrzewa; wezly and pierwszyWezel describe
// whichever tree was last cleared and filled through this file, not a particular widget.
struct Stan {
    QStringList ukryte;
    QTreeWidget *glowneDrzewo = nullptr;
    PostepDrzewa *postep = nullptr;
    // Each build resets it to 1, so a build that adds no node leaves 1.
    int najwiekszeId = 1;
    QList<QPair<int, QTreeWidgetItem *>> wezly;
    QHash<int, QTreeWidgetItem *> pierwszyWezel; // first node of each Id in the node list
    // The element objects of every tree built in this run; copied trees share them.
    std::deque<std::unique_ptr<TStrukt>> obiekty;
};

Stan &stan()
{
    static Stan s;
    return s;
}

// Forwards to the progress that was set when the scope was made; with none set, every call does
// nothing.
class PostepZakres {
public:
    PostepZakres(const QString &caption, int maximum) : m_postep(stan().postep)
    {
        if (m_postep)
            m_postep->start(caption, maximum);
    }
    // Closed only on success: after a database error the progress stays as it was.
    void zamknij()
    {
        if (m_postep)
            m_postep->finish();
    }
    void krok()
    {
        if (m_postep)
            m_postep->step();
    }

private:
    PostepDrzewa *m_postep;
};

// The sort key of an element among its siblings.
QString kluczSortowania(const TStrukt &strukt)
{
    // zapytaniePoziomu orders the query by the same column, so the database order and the client
    // sort agree.
    return brym::opcjeModulu().SortStrukList ? strukt.Kod : strukt.SkrotNazwa;
}

// A node ordered among its siblings like the built tree (QTreeWidget sorts through operator<).
class WezelStruktury : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    // QTreeWidget calls this only while sorting is on; going through przed keeps a sorting view in
    // the order the build produced.
    bool operator<(const QTreeWidgetItem &other) const override { return StrukturaDrzewa::przed(*this, other); }
};

// Every node goes into the list, but only the first node of an Id goes into the map, so if an Id
// appears twice, WezelRodzica attaches children to the first one.
void zapiszWezel(int id, QTreeWidgetItem *node)
{
    stan().wezly.append({id, node});
    if (!stan().pierwszyWezel.contains(id))
        stan().pierwszyWezel.insert(id, node);
}

} // namespace

// Each element joins its latest OSesPom row dated on or before :DataUtw and the PCzynSes rows
// holding that session's highest mark, so one element can give several rows; the ORDER BY keeps
// them together, highest session Id first, which is the row the build keeps. An element counts
// when it was created by the date and was not deleted on or before it.
QString StrukturaDrzewa::zapytaniePoziomu(int poziom)
{
    const bool ocenaKompleksowa = brym::opcjeModulu().OcenaRyzKol;
    const QString ocena = ocenaKompleksowa ? QStringLiteral("OcenaKomp") : QStringLiteral("OcenaKonc");
    return QStringLiteral(" SELECT DISTINCT OStrukt.Id AS IdStrukt, OSesPom.Id AS IdSesPom, IDRodzStrukt, NrPoz, TypStrukt, OSesPom.Data, ")
        + QStringLiteral(" %1 As OcenaKol,").arg(ocena)
        + QStringLiteral(" SkrotNazwa, Kod, OStrukt.Nazwa, Gmina, Miejscow, Adres, KodPocz, Telefon, Fax, ")
        + QStringLiteral(" Nip, NrRegon, KodEKD, NrPIS, BranzaKGN, Usuniety, DataUtw, DataUsun, Email, PlikLogo, KodPKD ")
        + QStringLiteral(" FROM OStrukt LEFT OUTER JOIN OSesPom ON (OStrukt.Id = OSesPom.IdStan  AND OSesPom.Data = (SELECT MAX(Data) FROM OSesPom WHERE IdStan = OStrukt.Id AND OSesPom.Data <= :DataUtw))")
        + QStringLiteral(" LEFT OUTER JOIN PCzynSes ON (OSesPom.Id = PCzynSes.IdSesjaPom AND ")
        + QStringLiteral(" %1 = (SELECT MAX(%1)").arg(ocena)
        + QStringLiteral(" FROM PCzynSes WHERE IdSesjaPom = OSesPom.id))")
        + QStringLiteral(" WHERE (DataUtw <= :DataUtw) AND (Usuniety = 0 OR (Usuniety = 1 AND DataUsun > :DataUtw))")
        + QStringLiteral(" AND NrPoz = %1").arg(poziom)
        + (brym::opcjeModulu().SortStrukList
               ? QStringLiteral(" ORDER BY ") + porzadekPolski({{QStringLiteral("Kod"), 50}})
                     + QStringLiteral(", OStrukt.Id, OSesPom.Id DESC ")
               : QStringLiteral(" ORDER BY ") + porzadekPolski({{QStringLiteral("SkrotNazwa"), 100}})
                     + QStringLiteral(", OStrukt.Id, OSesPom.Id DESC"));
}

QSqlDatabase StrukturaDrzewa::baza()
{
    przywrocPolaczenie();
    return QSqlDatabase::database(QLatin1String(kPolaczenie), false);
}

QStringList &StrukturaDrzewa::listaUkrytych() { return stan().ukryte; }
void StrukturaDrzewa::setGlowneDrzewo(QTreeWidget *tree) { stan().glowneDrzewo = tree; }
QTreeWidget *StrukturaDrzewa::glowneDrzewo() { return stan().glowneDrzewo; }
void StrukturaDrzewa::setPostep(PostepDrzewa *postep) { stan().postep = postep; }
PostepDrzewa *StrukturaDrzewa::postep() { return stan().postep; }
int StrukturaDrzewa::najwiekszeId() { return stan().najwiekszeId; }
const QList<QPair<int, QTreeWidgetItem *>> &StrukturaDrzewa::listaWezlow() { return stan().wezly; }

void StrukturaDrzewa::wczytajUkryte(int idUzytkownika, const QSqlDatabase &db)
{
    stan().ukryte.clear();
    QSqlQuery q = sqlRun(db, QStringLiteral(" SELECT IdStrukt FROM ADostepStrukt WHERE IdUzytk = ?"),
                         {idUzytkownika});
    while (q.next())
        stan().ukryte.append(q.value(0).toString() + QLatin1Char(','));
}

void StrukturaDrzewa::reset()
{
    Stan &s = stan();
    s.ukryte.clear();
    s.glowneDrzewo = nullptr;
    s.postep = nullptr;
    s.najwiekszeId = 1;
    s.wezly.clear();
    s.pierwszyWezel.clear();
}

TStrukt *StrukturaDrzewa::strukt(const QTreeWidgetItem *node)
{
    // The element pointer is stored as an integer in the data role; a node without that role
    // yields 0, so a null pointer.
    return node ? reinterpret_cast<TStrukt *>(node->data(0, kRolaStrukt).value<quintptr>()) : nullptr;
}

QString StrukturaDrzewa::tekstWezla(const TStrukt &strukt)
{
    return QLatin1Char('[') + strukt.Kod + QStringLiteral("] ") + strukt.SkrotNazwa;
}

void StrukturaDrzewa::wyczysc(QTreeWidget *tree)
{
    tree->clear();
    stan().wezly.clear();
    stan().pierwszyWezel.clear();
}

QTreeWidgetItem *StrukturaDrzewa::utworzWezel(QTreeWidget *tree, QTreeWidgetItem *parent, TStrukt *strukt)
{
    QTreeWidgetItem *node = parent ? new WezelStruktury(parent) : new WezelStruktury(tree);
    // The element first: a sorting view places the node by it as soon as the text is set.
    node->setData(0, kRolaStrukt, QVariant::fromValue(reinterpret_cast<quintptr>(strukt)));
    node->setText(0, tekstWezla(*strukt));
    return node;
}

// Nodes without an element compare by their text. Otherwise they compare by the collated key, and
// Id breaks ties: two elements keyed "A1" with Ids 9 and 4 go 4, then 9, the same order as the
// stable_sort in BudujDrzewoStruktury.
bool StrukturaDrzewa::przed(const QTreeWidgetItem &a, const QTreeWidgetItem &b)
{
    const TStrukt *sa = strukt(&a);
    const TStrukt *sb = strukt(&b);
    if (!sa || !sb)
        return polskiPorzadek().compare(a.text(0), b.text(0)) < 0;
    const int c = polskiPorzadek().compare(kluczSortowania(*sa), kluczSortowania(*sb));
    return c != 0 ? c < 0 : sa->Id < sb->Id;
}

void StrukturaDrzewa::odtworzListeWezlow(QTreeWidget *tree)
{
    stan().wezly.clear();
    stan().pierwszyWezel.clear();
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if (const TStrukt *dane = strukt(*it))
            zapiszWezel(dane->Id, *it);
}

void StrukturaDrzewa::przewijanieWPoziomie(QTreeWidget *tree)
{
    // Without elision and the stretch of the last section, column 0 takes its contents' width and
    // can grow past the view, which is what brings up the horizontal scroll bar.
    tree->setTextElideMode(Qt::ElideNone);
    tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    tree->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    QHeaderView *naglowek = tree->header();
    naglowek->setStretchLastSection(false);
    naglowek->setSectionResizeMode(0, QHeaderView::ResizeToContents);
}

QTreeWidgetItem *StrukturaDrzewa::dodajWezel(QTreeWidget *tree, QTreeWidgetItem *parent,
                                              TStrukt *strukt)
{
    QTreeWidgetItem *node = utworzWezel(tree, parent, strukt);
    zapiszWezel(strukt->Id, node);
    return node;
}

void StrukturaDrzewa::BudujDrzewoStruktury(QTreeWidget *tree, const QSqlDatabase &db)
{
    Stan &s = stan();
    tree->setSortingEnabled(false);
    wyczysc(tree);
    s.najwiekszeId = 1;
    const int liczba = sqlScalar(db, QStringLiteral(" SELECT COUNT(*) FROM OStrukt")).toInt();
    PostepZakres postep(QStringLiteral("Wczytywanie struktury przedsiębiorstwa"), liczba);

    QSet<int> ukryte;
    for (const QString &pozycja : s.ukryte)
        ukryte.insert(pozycja.chopped(pozycja.endsWith(QLatin1Char(',')) ? 1 : 0).toInt());
    const QVariantMap parametry = {
        {QStringLiteral("DataUtw"), QDateTime(Sesja::dataOdniesienia(), QTime(0, 0))}};

    // Siblings in the order of the option's key (code or short name) in Polish order, then Id.
    const QCollator &porzadek = polskiPorzadek();
    struct Wiersz {
        QCollatorSortKey klucz;
        QTreeWidgetItem *rodzic;
        std::unique_ptr<TStrukt> strukt;
    };
    tree->setUpdatesEnabled(false);
    // Ends only at a level whose query returns no rows at all; a level whose rows were all hidden
    // or parentless still goes on, and the next level's rows then find no parent and drop out too.
    for (int poziom = 0;; ++poziom) {
        QSqlQuery q = sqlRunNamed(db, zapytaniePoziomu(poziom), parametry);
        const TStrukt::Kolumny kolumny(q.record());
        bool saWiersze = false;
        std::optional<int> poprzednieId;
        std::vector<Wiersz> wiersze;
        while (q.next()) {
            saWiersze = true;
            postep.krok();
            const int id = q.value(0).toInt();
            // An element's rows are adjacent, so comparing with the previous Id is enough to drop
            // repeats; the first row, with the highest session Id, is the one kept.
            if (poprzednieId == id)
                continue; // further sessions or factors of the same element
            poprzednieId = id;
            // At level 0 the parent is nullptr and the row stays; deeper down, a missing parent
            // node means the parent was left out, so everything under a hidden element disappears.
            QTreeWidgetItem *wezelRodzica = WezelRodzica(tree, poziom, q.value(2).toInt());
            if ((!wezelRodzica && poziom != 0) || ukryte.contains(id))
                continue;
            std::unique_ptr<TStrukt> dane(TStrukt::zWiersza(q, kolumny));
            wiersze.push_back({porzadek.sortKey(kluczSortowania(*dane)), wezelRodzica, std::move(dane)});
        }
        if (!saWiersze)
            break;
        std::stable_sort(wiersze.begin(), wiersze.end(), [](const Wiersz &a, const Wiersz &b) {
            const int c = a.klucz.compare(b.klucz);
            return c != 0 ? c < 0 : a.strukt->Id < b.strukt->Id;
        });
        for (Wiersz &w : wiersze) {
            s.najwiekszeId = std::max(s.najwiekszeId, w.strukt->Id);
            // Ownership moves to obiekty before the node receives the raw pointer; trees copied by
            // KopiujDrzewo point at the same object.
            s.obiekty.push_back(std::move(w.strukt));
            dodajWezel(tree, w.rodzic, s.obiekty.back().get());
        }
    }
    tree->setUpdatesEnabled(true);
    postep.zamknij();
}

void StrukturaDrzewa::KopiujDrzewo(QTreeWidget *source, QTreeWidget *target)
{
    target->setSortingEnabled(false);
    wyczysc(target);
    QList<QTreeWidgetItem *> zrodlo; // source nodes in index (depth-first) order
    for (QTreeWidgetItemIterator it(source); *it; ++it)
        zrodlo.append(*it);
    PostepZakres postep(QStringLiteral("Uzupełnianie informacji o strukturze przedsiębiorstwa"),
                        int(zrodlo.size()));
    // Level by level, so each parent is added before its children; the walk stops at the first
    // level with no element. Within a level, nodes come in the source's depth-first order, so
    // siblings keep their source order.
    for (int poziom = 0;; ++poziom) {
        bool dodano = false;
        for (QTreeWidgetItem *node : zrodlo) {
            TStrukt *dane = strukt(node);
            if (!dane || dane->NrPoz != poziom)
                continue;
            // wyczysc emptied the map and dodajWezel refills it with target nodes, so parents are
            // looked up within the target.
            dodajWezel(target, WezelRodzica(target, poziom, dane->IDRodzStrukt), dane);
            postep.krok();
            dodano = true;
        }
        if (!dodano)
            break;
    }
    postep.zamknij();
}

// The tree argument is unused; the shared map only holds nodes of the tree built or copied last.
QTreeWidgetItem *StrukturaDrzewa::WezelRodzica(QTreeWidget *, int level, int parentId)
{
    if (level == 0)
        return nullptr;
    return stan().pierwszyWezel.value(parentId, nullptr);
}

int StrukturaDrzewa::IdKorzenia(QTreeWidgetItem *node)
{
    // Stops at a level-0 node, a node without a parent or a node without an element; the result is
    // the Id of the node reached, or 0 when that node has no element.
    while (node && strukt(node) && strukt(node)->NrPoz != 0 && node->parent())
        node = node->parent();
    return node && strukt(node) ? strukt(node)->Id : 0;
}

QString StrukturaDrzewa::IdStanowiskWezla(QTreeWidgetItem *node)
{
    if (!node)
        return QString();
    // A node with children gives its children's lists, not its own Id: a department holding
    // station 7 and an empty section gives "7,0".
    if (node->childCount() > 0) {
        QStringList lista;
        for (int i = 0; i < node->childCount(); ++i)
            lista.append(IdStanowiskWezla(node->child(i)));
        return lista.join(QLatin1Char(','));
    }
    const TStrukt *dane = strukt(node);
    return dane && dane->TypStrukt == 1 ? QString::number(dane->Id) : QStringLiteral("0");
}

QString StrukturaDrzewa::IdStanowiskElementu(int id)
{
    QString lista;
    if (QTreeWidget *tree = stan().glowneDrzewo)
        for (QTreeWidgetItemIterator it(tree); *it; ++it)
            if (strukt(*it) && strukt(*it)->Id == id) {
                lista = IdStanowiskWezla(*it);
                break;
            }
    // Any node that is found gives a non-empty list, so "-1" means there is no main tree or no
    // node with that Id.
    return lista.isEmpty() ? QStringLiteral("-1") : lista;
}

QString StrukturaDrzewa::SciezkaStruktury(int id, const QSqlDatabase &db)
{
    // Up the parents to the top; a parent met twice (a cycle in the data) ends the walk.
    QStringList nazwy;
    QSet<int> odwiedzone;
    int biezacy = id;
    while (!odwiedzone.contains(biezacy)) {
        odwiedzone.insert(biezacy);
        QSqlQuery q = sqlRun(db, QStringLiteral("SELECT Id,IdRodzStrukt,SkrotNazwa FROM OStrukt WHERE Id = ?"),
                             {biezacy});
        // An Id with no row adds an empty name and ends the walk. For element 5 named "B" under
        // element 2 named "A", whose parent is 0, the path is "A\rB\r".
        if (!q.next()) {
            nazwy.prepend(QString());
            break;
        }
        nazwy.prepend(q.value(2).toString());
        biezacy = q.value(1).toInt();
        if (biezacy == 0)
            break;
    }
    QString sciezka;
    for (const QString &nazwa : nazwy)
        sciezka += nazwa + QLatin1Char('\r');
    return sciezka;
}

int StrukturaDrzewa::indeksObrazu(const QTreeWidgetItem *node)
{
    if (!node)
        return 1;
    if (node->childCount() > 0)
        return node->isExpanded() ? 1 : 0;
    const TStrukt *dane = strukt(node);
    if (dane && dane->TypStrukt == 1)
        return int(std::lrint(dane->OcenaKol / 10.0)) + 2; // halves to even
    return 1;
}

QIcon StrukturaDrzewa::obrazWezla(int indeks)
{
    static const QStringList pliki = {
        QStringLiteral(":/icons/folder_zamkniety.png"), QStringLiteral(":/icons/folder_otwarty.png"),
        QStringLiteral(":/icons/stanowisko_0.png"),     QStringLiteral(":/icons/stanowisko_1.png"),
        QStringLiteral(":/icons/stanowisko_2.png"),     QStringLiteral(":/icons/stanowisko_3.png"),
        QStringLiteral(":/icons/stanowisko_4.png")};
    // An index out of range takes the nearest end: OcenaKol 60 gives 8, which is clamped to 6, the
    // last picture, and a negative index gives the closed folder.
    return QIcon(pliki.value(std::clamp(indeks, 0, int(pliki.size()) - 1)));
}

void StrukturaDrzewa::ustawObrazy(QTreeWidget *tree)
{
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        (*it)->setIcon(0, obrazWezla(indeksObrazu(*it)));
}

} // namespace brym
