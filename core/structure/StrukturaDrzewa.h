#pragma once
// The organisational structure as a tree: building it from OStrukt level by level for the
// reference date (stations coloured by their latest risk assessment, hidden elements left
// out), copying a tree into another view, and turning nodes into station Id lists and paths.
//
// Each node carries its TStrukt (data role StrukturaDrzewa::kRolaStrukt). The objects are
// shared by copied trees and live until the end of the run.

#include <QDate>
#include <QIcon>
#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QTreeWidget;
class QTreeWidgetItem;
class TStrukt;

namespace brym {

// Progress of a long tree operation (the main window shows it; tests leave it out).
class PostepDrzewa {
public:
    virtual ~PostepDrzewa() = default;
    virtual void start(const QString &caption, int maximum) = 0;
    virtual void step() = 0;
    virtual void finish() = 0;
};

class StrukturaDrzewa {
public:
    static constexpr int kRolaStrukt = 0x0100 + 1; // Qt::UserRole + 1

    // The shared connection "Karty" (TStrukt and TStanowisko load and save through it).
    static QSqlDatabase baza();

    // Elements hidden from the user: items "<Id>,".
    static QStringList &listaUkrytych();
    // Fills the hidden list from ADostepStrukt for a user.
    static void wczytajUkryte(int idUzytkownika, const QSqlDatabase &db);

    // The tree of the main window (IdStanowiskElementu searches it).
    static void setGlowneDrzewo(QTreeWidget *tree);
    static QTreeWidget *glowneDrzewo();
    static void setPostep(PostepDrzewa *postep);
    static PostepDrzewa *postep();

    // Largest element Id met by the last build (1 before any); new elements are numbered after it.
    static int najwiekszeId();
    // The node list of the tree built or copied last: (element Id, node) in creation order.
    static const QList<QPair<int, QTreeWidgetItem *>> &listaWezlow();

    // The statement that reads one level of the structure (named parameter DataUtw, the
    // session's reference date), by the options' colouring and order.
    static QString zapytaniePoziomu(int poziom);
    // Clears the tree and builds the structure valid on the session's reference date.
    // Throws brym::SqlFailure.
    static void BudujDrzewoStruktury(QTreeWidget *tree, const QSqlDatabase &db);
    // Clears the target and copies the source into it; the TStrukt objects are shared.
    static void KopiujDrzewo(QTreeWidget *source, QTreeWidget *target);
    // The node of a parent element in the tree built or copied last; none for level 0.
    static QTreeWidgetItem *WezelRodzica(QTreeWidget *tree, int level, int parentId);
    // Id of the level-0 ancestor-or-self of a node.
    static int IdKorzenia(QTreeWidgetItem *node);
    // Work-station Ids below a node as a comma list ("0" for a childless element).
    static QString IdStanowiskWezla(QTreeWidgetItem *node);
    // The same for the first node of the main tree whose element has the Id; "-1" when empty.
    static QString IdStanowiskElementu(int id);
    // Short names from the top level down to the element, each ended by "\r".
    // Throws brym::SqlFailure.
    static QString SciezkaStruktury(int id, const QSqlDatabase &db);

    // A new node of the element under the parent (nullptr: the top level). Nodes order
    // their siblings as the tree is built: by the options' key (code or short name) in
    // Polish order, case-insensitive, then by Id; a view with sorting on keeps that order.
    static QTreeWidgetItem *utworzWezel(QTreeWidget *tree, QTreeWidgetItem *parent, TStrukt *strukt);
    // True when node a goes before node b among siblings.
    static bool przed(const QTreeWidgetItem &a, const QTreeWidgetItem &b);
    // The node list made again from a tree's nodes (after another tree was built or
    // copied while this one stayed as it was).
    static void odtworzListeWezlow(QTreeWidget *tree);
    // A long node text makes the tree scroll sideways instead of being cut.
    static void przewijanieWPoziomie(QTreeWidget *tree);

    static TStrukt *strukt(const QTreeWidgetItem *node);
    // "[Kod] SkrotNazwa"
    static QString tekstWezla(const TStrukt &strukt);
    // Image of a node: with children 0 collapsed, 1 expanded; a leaf station
    // OcenaKol / 10 rounded half to even, plus 2; any other leaf 1.
    static int indeksObrazu(const QTreeWidgetItem *node);
    // The picture of an image index: closed folder, open folder, then a station by its mark.
    static QIcon obrazWezla(int indeks);
    // Gives every node of the tree the picture of its image index (after building, expanding,
    // collapsing or changing the tree).
    static void ustawObrazy(QTreeWidget *tree);

    // Back to the state before start-up (for tests).
    static void reset();

private:
    static QTreeWidgetItem *dodajWezel(QTreeWidget *tree, QTreeWidgetItem *parent, TStrukt *strukt);
    static void wyczysc(QTreeWidget *tree);
};

} // namespace brym
