#pragma once
// Editor of the enterprise's organisational structure: a tree of structure elements with
// work stations at the ends of the branches. Elements are added, modified, deleted
// (softly) and moved in memory; OK writes the changed ones, the deletions and the closing
// of the deleted stations' assignments in one transaction.

#include "core/settings/FormaOkna.h"

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
class QMenu;
class TStrukt;
class TfrmStrukt;
namespace Ui { class TfrmtvStrukt; }
namespace brym { class PostepDrzewa; }

class TfrmtvStrukt : public QDialog {
    Q_OBJECT
public:
    static constexpr int kKontekstPomocy = 21000;
    static constexpr int kKontekstElementu = 21110;
    static constexpr int kKontekstStanowiska = 21120;
    static constexpr int kKontekstModyfikacji = 21200;
    static constexpr int kMargines = 12; // drag near the edges scrolls the tree
    // Help contexts of the import's error listing, by the file's layout.
    static constexpr int kKontekstBledowKodow = 22100;
    static constexpr int kKontekstBledowTabulacji = 22200;

    explicit TfrmtvStrukt(QWidget *parent = nullptr);
    ~TfrmtvStrukt() override;

    // The main window's entry: runs the editor (created on first use) on the structure as
    // the database holds it on the reference date. True when the window was closed with OK
    // and the structure was saved (or there was nothing to save).
    static bool Otworz(QWidget *parent);

    // Prepare step of WykonajForm: fills the tree (a copy of the source tree, or built from
    // the database when there is none) and resets the window. Throws brym::SqlFailure.
    void Przygotuj(QTreeWidget *zrodlo = nullptr);
    // Prepares and shows modally; true when closed with OK and the save committed or had
    // nothing to write.
    bool WykonajForm(QTreeWidget *zrodlo = nullptr);

    // Handlers.
    void FormShow();
    void tvStruktClick();
    void rgTypStruktClick();
    void cbPoz0Click();
    void cbStanMoveClick();
    void bPokNodeClick();
    void bDodajClick();
    void bModyfClick();
    void bUsunClick();
    void PrzenMenuClick();
    // The structure text file: export of the current branch, import into the tree, layout box.
    void bZapiszClick();
    void bWczytajClick();
    void cbTypWczZapClick();
    // Whether a node dragged over the target may be dropped there.
    bool tvStruktDragOver(QTreeWidgetItem *przeciagany, QTreeWidgetItem *cel) const;
    // Scrolls one line when the pointer is near the top or bottom edge; true when it did.
    bool przewinPrzyKrawedzi(int y);
    void tvStruktDragDrop(QTreeWidgetItem *przeciagany, QTreeWidgetItem *cel);
    // Writes the changes; true when they were committed or there was nothing to write.
    bool bOkClick();

    // Shows the element dialog after it was filled; true on OK. Tests replace it.
    using PokazDialog = std::function<bool(TfrmStrukt &dialog)>;
    void setPokazDialog(PokazDialog pokaz) { m_pokazDialog = std::move(pokaz); }
    // Progress of the save (a progress window by default).
    void setPostep(brym::PostepDrzewa *postep) { m_postep = postep; }

    // State.
    QTreeWidget *tvStrukt() const;
    QTreeWidgetItem *biezacyWezel() const { return m_biezacy; }
    int licznikKluczy() const { return m_licznik; }
    const QStringList &usunieteKlucze() const { return m_usuniete; }
    bool zmieniono() const { return m_zmieniono; }
    QMenu *PomMenu() const { return m_pomMenu; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    TfrmStrukt &dialog();
    bool pokazDialog(int kontekst);
    void wybierz(QTreeWidgetItem *node);
    void ustawPoz0(bool zaznaczony);
    // Moves the node under the new parent (nullptr: the top level), renumbers and marks its branch.
    void przenies(QTreeWidgetItem *node, QTreeWidgetItem *nowyRodzic);
    void zapisz();
    brym::PostepDrzewa &postep();
    int typElementu() const;

    brym::FormaOkna<TfrmtvStrukt, Ui::TfrmtvStrukt> m_ui;
    QMenu *m_pomMenu;
    QTreeWidgetItem *m_biezacy = nullptr;
    int m_licznik = 0;
    QStringList m_usuniete; // "<Id>," per deleted element
    bool m_zmieniono = false;
    bool m_zapisano = false;
    PokazDialog m_pokazDialog;
    brym::PostepDrzewa *m_postep = nullptr;
    std::unique_ptr<brym::PostepDrzewa> m_oknoPostepu;
    // New elements made while the editor is open (the tree's nodes refer to them).
    std::deque<std::unique_ptr<TStrukt>> m_nowe;
};

extern TfrmtvStrukt *frmtvStrukt;

namespace brym {
// Puts the structure editor behind the main window's structure button (opener name
// opener::kStrukturaEdytor).
void zarejestrujEdytorStruktury();
} // namespace brym
