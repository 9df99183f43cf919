/*
 * Implements the structure editor: a modal dialog holding its own copy of the organisational tree,
 * built from the database or copied from a caller's tree, in which elements and stations are
 * added, edited through TfrmStrukt, deleted, moved by drag and drop or to level zero, and exported
 * to or imported from a text file. Edits stay in memory: changed TStrukt objects carry
 * FlagaEdytora, deleted Ids collect in m_usuniete, and the objects of new nodes are owned by
 * m_nowe. The tree is written only on OK, by bOkClick and zapisz. m_biezacy is the current node
 * every handler works on, and m_licznik hands out new Ids above OstatniKlucz.
 */
#include "core/structure/TfrmtvStrukt.h"
#include "ui_TfrmtvStrukt.h"

#include "core/login/Sesja.h"
#include "core/settings/LayoutPersistence.h"
#include "core/staffing/ZapisPrzypisan.h"
#include "core/structure/KluczeStruktury.h"
#include "core/structure/PlikStruktury.h"
#include "core/settings/Openers.h"
#include "core/connection/SesjeStanowisk.h"
#include "core/structure/StrukturaDrzewa.h"
#include "core/structure/TStrukt.h"
#include "core/structure/TfrmStrukt.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "platform/SystemInfo.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMenu>
#include <QProgressDialog>
#include <QSaveFile>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTreeWidget>

using brym::Messages;
using brym::StrukturaDrzewa;

TfrmtvStrukt *frmtvStrukt = nullptr;

namespace {

const QString kUwaga = QStringLiteral("Uwaga!");
const QString kPrzemiescic = QStringLiteral("Przemieścić element ?");
const QString kCzyPrzemiescic = QStringLiteral("Czy na pewno przemieścić wskazany element struktury ? :\r");

// Shorthand for the element attached to a node.
TStrukt *strukt(const QTreeWidgetItem *node) { return StrukturaDrzewa::strukt(node); }

// The node and its descendants, parents before their children.
QList<QTreeWidgetItem *> galaz(QTreeWidgetItem *node)
{
    // Breadth-first: the list grows while it is walked, so each parent comes before its children;
    // A with children B and C, and D under B, gives A, B, C, D.
    QList<QTreeWidgetItem *> wezly{node};
    for (int i = 0; i < wezly.size(); ++i)
        for (int c = 0; c < wezly[i]->childCount(); ++c)
            wezly.append(wezly[i]->child(c));
    return wezly;
}

bool jestPotomkiem(const QTreeWidgetItem *node, const QTreeWidgetItem *przodek)
{
    // Starts at the parent, so a node is not its own descendant; a null node has no ancestors.
    for (const QTreeWidgetItem *p = node ? node->parent() : nullptr; p; p = p->parent())
        if (p == przodek)
            return true;
    return false;
}

// Progress of the save in a progress window.
class PostepOkna : public brym::PostepDrzewa {
public:
    explicit PostepOkna(QWidget *parent) : m_parent(parent) {}
    void start(const QString &caption, int maximum) override
    {
        // A new dialog on each start, without a cancel button, ranging from 0 to maximum; a
        // minimum duration of 0 shows it at once.
        m_okno = std::make_unique<QProgressDialog>(caption, QString(), 0, maximum, m_parent);
        m_okno->setObjectName(QStringLiteral("frmProgres"));
        m_okno->setWindowTitle(caption);
        m_okno->setMinimumDuration(0);
        m_okno->show();
    }
    void step() override
    {
        // A step before start or after finish does nothing.
        if (m_okno)
            m_okno->setValue(m_okno->value() + 1);
    }
    // Finishing destroys the window.
    void finish() override { m_okno.reset(); }

private:
    QWidget *m_parent;
    std::unique_ptr<QProgressDialog> m_okno;
};

// Closes the progress on every path.
class ZakresPostepu {
public:
    // Start in the constructor and finish in the destructor, so the progress closes on early
    // returns and on exceptions, such as a failed write in zapisz.
    ZakresPostepu(brym::PostepDrzewa &postep, const QString &caption, int maximum) : m_postep(postep)
    {
        m_postep.start(caption, maximum);
    }
    ~ZakresPostepu() { m_postep.finish(); }
    void krok() { m_postep.step(); }

private:
    brym::PostepDrzewa &m_postep;
};

} // namespace

TfrmtvStrukt::TfrmtvStrukt(QWidget *parent)
    : QDialog(parent), m_ui(this, &frmtvStrukt)
{
    {
        TBitBtnWithColor::FormLoading wczytywanie;
        m_ui->setupUi(this);
    }
    setProperty("HelpContext", kKontekstPomocy);
    setMinimumSize(600, 500); // no smaller size is accepted
    StrukturaDrzewa::przewijanieWPoziomie(m_ui->tvStrukt);
    m_ui->bOk->setDefault(true);

    // The pop-up holds one action, connected below through constFirst.
    m_pomMenu = new QMenu(this);
    m_pomMenu->setObjectName(QStringLiteral("PomMenu"));
    m_pomMenu->addAction(QStringLiteral("Przenoszenie elementu struktury na poziom zerowy"))
        ->setObjectName(QStringLiteral("PrzenMenu"));

    // Handlers run from the event loop inside the guard: a failure is shown, never thrown through Qt.
    auto chron = [this](void (TfrmtvStrukt::*obsluga)()) { return brym::guarded(this, obsluga); };
    QTreeWidget *tree = m_ui->tvStrukt;
    tree->setContextMenuPolicy(Qt::CustomContextMenu);
    // Drag and drop events reach the viewport, not the tree, so the filter sits there.
    tree->viewport()->installEventFilter(this);
    connect(tree, &QTreeWidget::itemClicked, this, chron(&TfrmtvStrukt::tvStruktClick));
    // Both the click and the current-item change update m_biezacy, so keyboard navigation counts
    // as well.
    connect(tree, &QTreeWidget::currentItemChanged, this, chron(&TfrmtvStrukt::tvStruktClick));
    connect(tree, &QTreeWidget::itemExpanded, this, brym::guarded([tree] { StrukturaDrzewa::ustawObrazy(tree); }));
    connect(tree, &QTreeWidget::itemCollapsed, this, brym::guarded([tree] { StrukturaDrzewa::ustawObrazy(tree); }));
    // The pop-up opens only in move mode.
    connect(tree, &QWidget::customContextMenuRequested, this, brym::guarded([this, tree](const QPoint &p) {
        if (m_ui->cbStanMove->isChecked())
            m_pomMenu->popup(tree->viewport()->mapToGlobal(p));
    }));
    connect(m_pomMenu->actions().constFirst(), &QAction::triggered, this, chron(&TfrmtvStrukt::PrzenMenuClick));
    connect(m_ui->rgTypStrukt, &brym::RadioGroup::clicked, this, chron(&TfrmtvStrukt::rgTypStruktClick));
    connect(m_ui->cbPoz0, &QAbstractButton::clicked, this, chron(&TfrmtvStrukt::cbPoz0Click));
    connect(m_ui->cbStanMove, &QAbstractButton::clicked, this, chron(&TfrmtvStrukt::cbStanMoveClick));
    connect(m_ui->bPokNode, &QAbstractButton::clicked, this, chron(&TfrmtvStrukt::bPokNodeClick));
    connect(m_ui->bDodaj, &QAbstractButton::clicked, this, chron(&TfrmtvStrukt::bDodajClick));
    connect(m_ui->bModyf, &QAbstractButton::clicked, this, chron(&TfrmtvStrukt::bModyfClick));
    connect(m_ui->bUsun, &QAbstractButton::clicked, this, chron(&TfrmtvStrukt::bUsunClick));
    connect(m_ui->bZapisz, &QAbstractButton::clicked, this, chron(&TfrmtvStrukt::bZapiszClick));
    connect(m_ui->bWczytaj, &QAbstractButton::clicked, this, chron(&TfrmtvStrukt::bWczytajClick));
    connect(m_ui->cbTypWczZap, &QAbstractButton::clicked, this, chron(&TfrmtvStrukt::cbTypWczZapClick));
    // Accept always closes, even when the save failed; m_zapisano tells WykonajForm whether it
    // succeeded.
    connect(m_ui->bOk, &QAbstractButton::clicked, this, brym::guarded([this] {
        m_zapisano = bOkClick();
        accept();
    }));
    connect(m_ui->bAnul, &QAbstractButton::clicked, this, brym::guarded(this, &QDialog::reject));

    m_ui.pamietajUklad();
}

TfrmtvStrukt::~TfrmtvStrukt() = default;

QTreeWidget *TfrmtvStrukt::tvStrukt() const { return m_ui->tvStrukt; }

// One shared editor is made on the first call; an SQL failure while preparing it is reported and
// counts as not saved.
bool TfrmtvStrukt::Otworz(QWidget *parent)
{
    if (!frmtvStrukt)
        frmtvStrukt = new TfrmtvStrukt(parent);
    try {
        return frmtvStrukt->WykonajForm();
    } catch (const brym::SqlFailure &blad) {
        Messages::error(blad.text());
        return false;
    }
}

// The element dialog is made once, as a child of this editor, and reused.
TfrmStrukt &TfrmtvStrukt::dialog()
{
    if (!frmStrukt)
        frmStrukt = new TfrmStrukt(this);
    return *frmStrukt;
}

bool TfrmtvStrukt::pokazDialog(int kontekst)
{
    TfrmStrukt &d = dialog();
    d.setProperty("HelpContext", kontekst);
    // When m_pokazDialog is set it replaces exec after the same Przygotuj step; either way a true
    // result marks the tree changed.
    const bool ok = m_pokazDialog ? (d.Przygotuj(), m_pokazDialog(d)) : d.WykonajForm();
    if (ok)
        m_zmieniono = true;
    return ok;
}

// Any index other than 1 counts as an element (0).
int TfrmtvStrukt::typElementu() const { return m_ui->rgTypStrukt->itemIndex() == 1 ? 1 : 0; }

void TfrmtvStrukt::Przygotuj(QTreeWidget *zrodlo)
{
    QTreeWidget *tree = m_ui->tvStrukt;
    {
        // Signals are blocked while the tree is rebuilt, so tvStruktClick does not run on
        // half-built nodes; m_biezacy is cleared because its node goes with the old tree.
        const QSignalBlocker cisza(tree);
        m_biezacy = nullptr;
        if (zrodlo)
            StrukturaDrzewa::KopiujDrzewo(zrodlo, tree);
        else
            StrukturaDrzewa::BudujDrzewoStruktury(tree, StrukturaDrzewa::baza());
        m_nowe.clear(); // the nodes of the last editing are gone with the old tree
        tree->setSortingEnabled(true);
        tree->sortItems(0, Qt::AscendingOrder);
        tree->clearSelection();
        tree->setCurrentItem(nullptr);
    }
    m_ui->cbStanMove->setChecked(false);
    // setChecked does not emit clicked, so the handlers are called directly to bring the buttons
    // into line.
    cbStanMoveClick();
    m_ui->cbPoz0->setChecked(false);
    m_ui->rgTypStrukt->setItemIndex(0);
    m_ui->gbTypElem->setTitle(QStringLiteral("Element "));
    m_ui->cbTypWczZap->setChecked(true);
    cbTypWczZapClick();
    // Flags are cleared so only later edits are saved.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        strukt(*it)->FlagaEdytora = false;
    m_usuniete.clear();
    StrukturaDrzewa::ustawObrazy(m_ui->tvStrukt);
    // The first top-level node becomes current.
    if (tree->topLevelItemCount() > 0)
        wybierz(tree->topLevelItem(0));
    FormShow();
}

bool TfrmtvStrukt::WykonajForm(QTreeWidget *zrodlo)
{
    Przygotuj(zrodlo);
    // Reset before exec; only the OK handler sets it.
    m_zapisano = false;
    return exec() == QDialog::Accepted && m_zapisano;
}

void TfrmtvStrukt::FormShow()
{
    const bool podglad = TfrmStrukt::tylkoPodglad();
    m_ui->bDodaj->setEnabled(!podglad);
    m_ui->bUsun->setEnabled(!podglad);
    // New keys start above every key ever given, purged ones included.
    m_licznik = brym::KluczeStruktury::OstatniKlucz(StrukturaDrzewa::baza());
    // An empty OStrukt (MAX(Id) null or 0) turns on level-zero mode, the only mode in which
    // bDodajClick adds without a current node.
    if (brym::sqlScalar(StrukturaDrzewa::baza(), QStringLiteral(" SELECT MAX(Id) FROM OStrukt ")).toInt() == 0)
        ustawPoz0(true);
    if (m_biezacy)
        m_ui->tvStrukt->setFocus();
    // Reset last, so the setup steps above do not count as changes.
    m_zmieniono = false;
}

void TfrmtvStrukt::wybierz(QTreeWidgetItem *node)
{
    QTreeWidget *tree = m_ui->tvStrukt;
    tree->setCurrentItem(node);
    if (node)
        node->setSelected(true);
    else
        tree->clearSelection();
    m_biezacy = node;
    tree->setFocus();
}

void TfrmtvStrukt::tvStruktClick()
{
    // Any selection leaves level-zero mode. cbPoz0Click disables loading, so the next line must
    // come after it: loading is allowed under any element but not under a station.
    m_biezacy = m_ui->tvStrukt->currentItem();
    ustawPoz0(false);
    m_ui->bWczytaj->setEnabled(!(m_biezacy && strukt(m_biezacy)->jestStanowiskiem()));
}

void TfrmtvStrukt::ustawPoz0(bool zaznaczony)
{
    // Nothing happens when the state is already right, so the collapse or focus of cbPoz0Click
    // runs only on a real change.
    if (m_ui->cbPoz0->isChecked() == zaznaczony)
        return;
    m_ui->cbPoz0->setChecked(zaznaczony);
    cbPoz0Click();
}

void TfrmtvStrukt::rgTypStruktClick()
{
    m_ui->gbTypElem->setTitle(typElementu() == 0 ? QStringLiteral("Element ") : QStringLiteral("Stanowisko "));
    if (!m_ui->cbPoz0->isChecked() && !m_ui->cbStanMove->isChecked() && isVisible() && m_biezacy)
        wybierz(m_biezacy);
}

void TfrmtvStrukt::cbPoz0Click()
{
    const bool zaznaczony = m_ui->cbPoz0->isChecked();
    if (zaznaczony)
        m_ui->tvStrukt->collapseAll();
    else
        m_ui->tvStrukt->setFocus();
    // Level-zero mode enables loading at the root and disables saving, which needs a selected
    // element.
    m_ui->bWczytaj->setEnabled(zaznaczony);
    m_ui->bZapisz->setEnabled(!zaznaczony);
}

void TfrmtvStrukt::cbStanMoveClick()
{
    const bool przenoszenie = m_ui->cbStanMove->isChecked();
    // Blue text marks move mode.
    QPalette paleta = m_ui->tvStrukt->palette();
    paleta.setColor(QPalette::Text, przenoszenie ? Qt::blue : Qt::black);
    m_ui->tvStrukt->setPalette(paleta);
    const bool podglad = TfrmStrukt::tylkoPodglad();
    m_ui->bDodaj->setEnabled(!przenoszenie && !podglad);
    m_ui->bUsun->setEnabled(!przenoszenie && !podglad);
    for (QWidget *w : {static_cast<QWidget *>(m_ui->bModyf), static_cast<QWidget *>(m_ui->bPokNode),
                       static_cast<QWidget *>(m_ui->cbPoz0), static_cast<QWidget *>(m_ui->rgTypStrukt)})
        w->setEnabled(!przenoszenie);
    // Entering move mode counts as a change even if nothing is moved, so OK then saves.
    if (przenoszenie)
        m_zmieniono = true;
}

void TfrmtvStrukt::bPokNodeClick()
{
    if (m_ui->cbPoz0->isChecked() || m_ui->cbStanMove->isChecked() || !m_biezacy)
        return;
    // Expands the whole branch under the current node.
    for (QTreeWidgetItem *node : galaz(m_biezacy))
        node->setExpanded(true);
    wybierz(m_biezacy);
}

void TfrmtvStrukt::bDodajClick()
{
    if (m_ui->cbStanMove->isChecked() || TfrmStrukt::tylkoPodglad())
        return;
    const bool poziomZerowy = m_ui->cbPoz0->isChecked();
    if (!poziomZerowy && !m_biezacy)
        return;
    QTreeWidgetItem *rodzic = poziomZerowy ? nullptr : m_biezacy;
    // A work station cannot have children.
    if (rodzic && strukt(rodzic)->jestStanowiskiem()) {
        Messages::error(QStringLiteral("    Brak możliwości dodania elementu struktury do stanowiska :\r")
                            + rodzic->text(0),
                        kUwaga);
        return;
    }
    const int typ = typElementu();
    TfrmStrukt &d = dialog();
    // For a new element the dialog is cleared; with a null element this always succeeds.
    d.WczytajElement(nullptr, typ);
    if (!pokazDialog(typ == 0 ? kKontekstElementu : kKontekstStanowiska))
        return;
    // The Id is taken only after OK, so a cancelled add uses none; with m_licznik 57 the new
    // element gets 58.
    ++m_licznik;
    m_nowe.push_back(std::make_unique<TStrukt>());
    TStrukt *nowy = m_nowe.back().get();
    nowy->Id = m_licznik;
    nowy->IDRodzStrukt = rodzic ? strukt(rodzic)->Id : 0;
    // NrPoz is the depth: the parent's plus one, and 0 at top level.
    nowy->NrPoz = rodzic ? strukt(rodzic)->NrPoz + 1 : 0;
    nowy->TypStrukt = typ;
    d.ZapiszElement(nowy, typ);
    nowy->FlagaEdytora = true;
    StrukturaDrzewa::utworzWezel(m_ui->tvStrukt, rodzic, nowy);
    if (rodzic)
        rodzic->setExpanded(true);
    StrukturaDrzewa::ustawObrazy(m_ui->tvStrukt);
    // The previous current node is selected again.
    if (m_biezacy)
        wybierz(m_biezacy);
}

void TfrmtvStrukt::bModyfClick()
{
    if (m_ui->cbStanMove->isChecked() || !m_biezacy)
        return;
    QTreeWidgetItem *node = m_biezacy;
    TStrukt *dane = strukt(node);
    brym::SesjeStanowisk sesja;
    // A saved station must be locked through SesjeStanowisk before editing; an element or an
    // unsaved station needs no lock, and a failed lock abandons the edit.
    if (dane->jestStanowiskiem() && dane->Stanowisko()->Zapisany && !sesja.zablokuj({dane->Id}))
        return;
    TfrmStrukt &d = dialog();
    // In view-only mode the dialog is shown but nothing is copied back.
    if (!d.WczytajElement(dane, dane->TypStrukt) || !pokazDialog(kKontekstModyfikacji)
        || TfrmStrukt::tylkoPodglad()) {
        wybierz(node);
        return;
    }
    d.ZapiszElement(dane, dane->TypStrukt);
    sesja.zwolnij();
    // The node text is rebuilt from the changed data.
    node->setText(0, StrukturaDrzewa::tekstWezla(*dane));
    dane->FlagaEdytora = true;
    wybierz(node);
}

void TfrmtvStrukt::bUsunClick()
{
    if (m_ui->cbStanMove->isChecked() || !m_biezacy || TfrmStrukt::tylkoPodglad())
        return;
    QTreeWidgetItem *node = m_biezacy;
    if (Messages::question(QStringLiteral("Czy na pewno usunąć wskazany element struktury ? :\r") + node->text(0),
                           QStringLiteral("Usunąć element ?"))
        != brym::Answer::Yes) {
        wybierz(node);
        return;
    }
    // The whole branch goes: every saved station in it must lock first, or nothing is deleted.
    const QList<QTreeWidgetItem *> wezly = galaz(node);
    QList<int> stanowiska;
    for (QTreeWidgetItem *w : wezly)
        if (strukt(w)->jestStanowiskiem() && strukt(w)->Stanowisko()->Zapisany)
            stanowiska.append(strukt(w)->Id);
    brym::SesjeStanowisk sesje;
    if (!sesje.zablokuj(stanowiska))
        return;
    for (QTreeWidgetItem *w : wezly) {
        // Ids are kept as "Id," strings with duplicates skipped; zapisz strips the comma off
        // again.
        const QString klucz = QString::number(strukt(w)->Id) + QLatin1Char(',');
        if (!m_usuniete.contains(klucz))
            m_usuniete.append(klucz);
    }
    QTreeWidgetItem *rodzic = node->parent();
    TStrukt *dane = strukt(node);
    // Only the root of the branch is marked in memory; the database rows of the whole branch are
    // marked through m_usuniete when saving.
    dane->Usuniety = 1;
    dane->DataUsun = QDateTime(brym::Sesja::dataOdniesienia(), QTime(0, 0));
    sesje.zwolnij();
    {
        // Deleting the item removes its children too; signals are blocked so the tree reports no
        // change on the item being destroyed.
        const QSignalBlocker cisza(m_ui->tvStrukt);
        delete node;
    }
    // The parent becomes current; for a top-level node it is null, which clears the selection.
    wybierz(rodzic);
    // An empty tree goes back to level-zero mode.
    if (m_ui->tvStrukt->topLevelItemCount() == 0)
        ustawPoz0(true);
    StrukturaDrzewa::ustawObrazy(m_ui->tvStrukt);
    m_zmieniono = true;
}

void TfrmtvStrukt::przenies(QTreeWidgetItem *node, QTreeWidgetItem *nowyRodzic)
{
    QTreeWidget *tree = m_ui->tvStrukt;
    {
        const QSignalBlocker cisza(tree);
        // The node is taken from its old place and added under the new parent, or at top level
        // when nowyRodzic is null.
        if (QTreeWidgetItem *p = node->parent())
            p->takeChild(p->indexOfChild(node));
        else
            tree->takeTopLevelItem(tree->indexOfTopLevelItem(node));
        if (nowyRodzic)
            nowyRodzic->addChild(node);
        else
            tree->addTopLevelItem(node);
    }
    TStrukt *dane = strukt(node);
    dane->IDRodzStrukt = nowyRodzic ? strukt(nowyRodzic)->Id : 0;
    dane->NrPoz = nowyRodzic ? strukt(nowyRodzic)->NrPoz + 1 : 0;
    // Depths are recomputed parent-first along the branch: a level-2 node with one child moved
    // under a level-0 node become levels 1 and 2. Every moved node is flagged for saving.
    for (QTreeWidgetItem *w : galaz(node)) {
        if (w != node)
            strukt(w)->NrPoz = strukt(w->parent())->NrPoz + 1;
        strukt(w)->FlagaEdytora = true;
    }
    StrukturaDrzewa::ustawObrazy(m_ui->tvStrukt);
}

bool TfrmtvStrukt::tvStruktDragOver(QTreeWidgetItem *przeciagany, QTreeWidgetItem *cel) const
{
    // Refuses a missing source or target, a drop on itself and a drop on its own descendant, which
    // would make a cycle.
    return przeciagany && cel && cel != przeciagany && !jestPotomkiem(cel, przeciagany);
}

bool TfrmtvStrukt::przewinPrzyKrawedzi(int y)
{
    QScrollBar *pasek = m_ui->tvStrukt->verticalScrollBar();
    // Within kMargines of the top or bottom edge the view scrolls one step and true is returned,
    // and the event filter then refuses the drop at that point.
    if (y < kMargines) {
        pasek->triggerAction(QAbstractSlider::SliderSingleStepSub);
        return true;
    }
    if (y > m_ui->tvStrukt->viewport()->height() - kMargines) {
        pasek->triggerAction(QAbstractSlider::SliderSingleStepAdd);
        return true;
    }
    return false;
}

void TfrmtvStrukt::tvStruktDragDrop(QTreeWidgetItem *przeciagany, QTreeWidgetItem *cel)
{
    // Drops take effect only in move mode.
    if (!m_ui->cbStanMove->isChecked() || !tvStruktDragOver(przeciagany, cel))
        return;
    // A work station cannot become a parent.
    if (strukt(cel)->jestStanowiskiem()) {
        Messages::error(QStringLiteral("    Brak możliwości przypisania elementu struktury do stanowiska :\r")
                            + cel->text(0),
                        kUwaga);
        return;
    }
    if (Messages::question(kCzyPrzemiescic + przeciagany->text(0) + QStringLiteral("\r") + QStringLiteral("do ")
                               + QStringLiteral("\r") + cel->text(0),
                           kPrzemiescic)
        != brym::Answer::Yes)
        return;
    przenies(przeciagany, cel);
    cel->setExpanded(true);
    wybierz(cel);
}

void TfrmtvStrukt::PrzenMenuClick()
{
    if (!m_ui->cbStanMove->isChecked() || !m_biezacy)
        return;
    QTreeWidgetItem *node = m_biezacy;
    if (Messages::question(kCzyPrzemiescic + node->text(0) + QStringLiteral("\r") + QStringLiteral("na poziom zerowy"),
                           kPrzemiescic)
        != brym::Answer::Yes)
        return;
    // A null parent moves the node to the top level.
    przenies(node, nullptr);
    wybierz(node);
}

bool TfrmtvStrukt::bOkClick()
{
    // View-only users and unchanged trees close with success and nothing written.
    if (TfrmStrukt::tylkoPodglad() || !m_zmieniono)
        return true;
    bool zapisano = true;
    try {
        // Any std::exception counts as a failed save: SQL failures are shown by their own text,
        // others by what().
        zapisz();
    } catch (const std::exception &blad) {
        const auto *sql = dynamic_cast<const brym::SqlFailure *>(&blad);
        Messages::error(sql ? sql->text() : QString::fromLocal8Bit(blad.what()));
        zapisano = false;
    }
    try {
        // This update runs whether or not the save succeeded; its own failure is reported but does
        // not change the result.
        brym::sqlRun(StrukturaDrzewa::baza(), QStringLiteral(" UPDATE OStrukt SET  Stat  = 0"));
    } catch (const brym::SqlFailure &blad) {
        Messages::error(blad.text());
    }
    return zapisano;
}

void TfrmtvStrukt::zapisz()
{
    QTreeWidget *tree = m_ui->tvStrukt;
    QList<QTreeWidgetItem *> wezly; // parents before their children
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        wezly += galaz(tree->topLevelItem(i));
    ZakresPostepu postep(this->postep(), QStringLiteral("Zapisywanie struktury przedsiębiorstwa"), int(wezly.size()));
    const QSqlDatabase db = StrukturaDrzewa::baza();
    const QDateTime data(brym::Sesja::dataOdniesienia(), QTime(0, 0));
    // All writes run inside one inTransaction call. Parents are written before their children, and
    // only flagged elements are written.
    brym::inTransaction(db, [&] {
        for (QTreeWidgetItem *node : wezly) {
            postep.krok();
            if (strukt(node)->FlagaEdytora)
                strukt(node)->Zapisz();
        }
        // The deleted elements, and the assignments of the deleted stations end on the date.
        for (const QString &klucz : m_usuniete) {
            // chopped(1) drops the trailing comma of the key: "58," gives 58.
            const int id = klucz.chopped(1).toInt();
            brym::sqlRunNamed(db,
                QStringLiteral(" UPDATE OStrukt SET  DataUsun  =  :DataUsun ,Usuniety  = 1 WHERE Id = :Id"),
                {{QStringLiteral("DataUsun"), data}, {QStringLiteral("Id"), id}});
            brym::ZapisPrzypisan(db).zamknijStanowisko(id, data);
        }
    });
}

// A progress set in m_postep is used first; otherwise one window-backed progress is made and
// reused.
brym::PostepDrzewa &TfrmtvStrukt::postep()
{
    if (m_postep)
        return *m_postep;
    if (!m_oknoPostepu)
        m_oknoPostepu = std::make_unique<PostepOkna>(this);
    return *m_oknoPostepu;
}

void TfrmtvStrukt::cbTypWczZapClick()
{
    m_ui->cbTypWczZap->setText(m_ui->cbTypWczZap->isChecked() ? QStringLiteral("wg kodów")
                                                              : QStringLiteral("wg tabulacji"));
}

namespace {

const QString kPlikStruktury = QStringLiteral("struktura.txt");
const QString kFiltrPlikow = QStringLiteral("zbiory tekstowe (*.txt);;wszystkie pliki (*)");
const QString kBladDostepu = QStringLiteral("Błąd dostępu do pliku");

// The elements of the tree in its order, and where each node stands among them.
QList<brym::PlikStruktury::Element> elementyDrzewa(QTreeWidget *tree, QList<QTreeWidgetItem *> *wezly = nullptr)
{
    // The iterator walks the tree in display pre-order, and wezly[i] is the node of elementy[i],
    // so indexOf a node gives its element's position.
    QList<brym::PlikStruktury::Element> elementy;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const TStrukt *s = strukt(*it);
        elementy.append({s->Id, s->IDRodzStrukt, s->NrPoz, s->TypStrukt, s->Kod, s->SkrotNazwa, s->DataUtw});
        if (wezly)
            wezly->append(*it);
    }
    return elementy;
}

} // namespace

void TfrmtvStrukt::bZapiszClick()
{
    namespace plik = brym::PlikStruktury;
    if (!m_biezacy || m_ui->cbPoz0->isChecked())
        return;
    QString nazwa = brym::Dialogs::saveFileName(this, QString(), brym::SystemInfo::programFile(kPlikStruktury),
                                                kFiltrPlikow);
    if (nazwa.isEmpty())
        return;
    // A name with no suffix gets ".txt".
    if (QFileInfo(nazwa).suffix().isEmpty())
        nazwa += QStringLiteral(".txt");
    QList<QTreeWidgetItem *> wezly;
    const QList<plik::Element> elementy = elementyDrzewa(m_ui->tvStrukt, &wezly);
    // Codes of the ancestors, root first.
    QStringList kodyPrzodkow;
    for (QTreeWidgetItem *p = m_biezacy->parent(); p; p = p->parent())
        kodyPrzodkow.prepend(strukt(p)->Kod);
    const plik::Uklad uklad = m_ui->cbTypWczZap->isChecked() ? plik::Uklad::Kody : plik::Uklad::Tabulacja;
    // A file that would not read back the same is not written at all.
    if (const QString blad = plik::BladEksportu(elementy, int(wezly.indexOf(m_biezacy)), kodyPrzodkow, uklad);
        !blad.isEmpty()) {
        Messages::warning(QStringLiteral("Wybranego elementu struktury przedsiębiorstwa nie można zapisać w pliku: ")
                          + blad);
        return;
    }
    // QSaveFile replaces the target only on commit, so a failed write leaves any old file in
    // place.
    QSaveFile wyjscie(nazwa);
    if (!wyjscie.open(QIODevice::WriteOnly)) {
        Messages::warning(kBladDostepu);
        return;
    }
    QStringList linie;
    {
        ZakresPostepu postep(this->postep(), QStringLiteral("Zapisywanie wybranego elementu struktury przedsiębiorstwa"),
                             int(elementy.size()));
        linie = plik::Eksport(elementy, int(wezly.indexOf(m_biezacy)), kodyPrzodkow, uklad);
        // Progress is advanced after the export, one step per line produced.
        for (qsizetype i = 0; i < linie.size(); ++i)
            postep.krok();
        wyjscie.write(plik::Zapis(linie));
        if (!wyjscie.commit()) {
            Messages::warning(kBladDostepu);
            return;
        }
    }
    Messages::information(QStringLiteral("Wybrany element struktury przedsiębiorstwa został zapisany w pliku"));
}

void TfrmtvStrukt::bWczytajClick()
{
    namespace plik = brym::PlikStruktury;
    const bool poziomZerowy = m_ui->cbPoz0->isChecked();
    // Import needs level-zero mode or a current element that is not a station.
    if (!poziomZerowy && (!m_biezacy || strukt(m_biezacy)->jestStanowiskiem()))
        return;
    const QString nazwa = brym::Dialogs::openFileName(this, QString(), brym::SystemInfo::programFile(kPlikStruktury),
                                                      kFiltrPlikow);
    if (nazwa.isEmpty())
        return;
    QFile wejscie(nazwa);
    if (!wejscie.open(QIODevice::ReadOnly)) {
        Messages::warning(kBladDostepu);
        return;
    }
    const brym::OdczytWierszy odczyt = plik::CzytajWiersze(wejscie);
    wejscie.close();
    if (odczyt.bladOdczytu) {
        Messages::warning(kBladDostepu);
        return;
    }
    const brym::WierszePliku &linie = odczyt.wiersze;
    const QString sciezkaBledow = brym::SystemInfo::programFile(QStringLiteral("BRYM_BL.TXT"));
    // The error listing is opened before the rows are read, so each refused row can be written as
    // it is found.
    QSaveFile bledy(sciezkaBledow);
    if (!bledy.open(QIODevice::WriteOnly)) {
        Messages::warning(kBladDostepu);
        return;
    }

    QList<QTreeWidgetItem *> wezly;
    const QList<plik::Element> elementy = elementyDrzewa(m_ui->tvStrukt, &wezly);
    plik::Plan plan;
    {
        ZakresPostepu postep(this->postep(), QStringLiteral("Wczytywanie struktury przedsiębiorstwa"), int(linie.size()));
        // Each refused row goes to the listing as it is found: none is held.
        plan = plik::ImportujWiersze(linie, elementy, poziomZerowy ? -1 : int(wezly.indexOf(m_biezacy)), m_licznik,
                                     [&postep] { postep.krok(); },
                                     m_ui->cbTypWczZap->isChecked() ? plik::Uklad::Kody : plik::Uklad::Tabulacja,
                                     [&bledy](const plik::Odrzucenie &o) { bledy.write(plik::WpisBledu(o)); });
        // The layout box follows the layout the plan settled on.
        m_ui->cbTypWczZap->setChecked(plan.uklad == plik::Uklad::Kody);
        cbTypWczZapClick();
        if (!bledy.commit()) {
            Messages::warning(kBladDostepu);
            return;
        }
    }

    if (plan.odrzuconych > 0) {
        // Nothing of a file with refused rows reaches the tree.
        if (Messages::question(QStringLiteral("Błędne wiersze zostały zapisane do pliku : ") + sciezkaBledow
                                   + QStringLiteral("\r") + QStringLiteral("Żadne dane z pliku tekstowego nie zostały wczytane do bazy danych !!!")
                                   + QStringLiteral("\r") + QStringLiteral("Pokazać zawartość pliku z błędami ?"))
            == brym::Answer::Yes)
            brym::Openers::open(brym::opener::kListaBledow, this,
                                {sciezkaBledow, plan.uklad == plik::Uklad::Kody ? kKontekstBledowKodow
                                                                                : kKontekstBledowTabulacji});
        return;
    }

    // Maps Ids to nodes so each new element finds its parent, including elements added earlier
    // from the same plan. An unknown parent gives nullptr and a top-level node, so the plan must
    // list parents before their children.
    QHash<int, QTreeWidgetItem *> wezelElementu;
    for (QTreeWidgetItem *w : wezly)
        wezelElementu.insert(strukt(w)->Id, w);
    {
        const QSignalBlocker cisza(m_ui->tvStrukt);
        // Sorted once at the end, not once per node added.
        const bool sortowanie = m_ui->tvStrukt->isSortingEnabled();
        m_ui->tvStrukt->setSortingEnabled(false);
        for (const plik::Element &e : plan.nowe) {
            m_nowe.push_back(std::make_unique<TStrukt>());
            TStrukt *nowy = m_nowe.back().get();
            nowy->Id = e.id;
            nowy->IDRodzStrukt = e.idRodzica;
            nowy->NrPoz = e.poziom;
            nowy->TypStrukt = e.typ;
            nowy->Kod = e.kod;
            nowy->SkrotNazwa = e.skrotNazwa;
            // Imported elements get an empty full name.
            nowy->Nazwa = QLatin1String("");
            nowy->DataUtw = e.dataUtw;
            nowy->FlagaEdytora = true;
            wezelElementu.insert(e.id, StrukturaDrzewa::utworzWezel(m_ui->tvStrukt, wezelElementu.value(e.idRodzica), nowy));
            // m_licznik rises to the highest imported Id, so later additions do not reuse one.
            m_licznik = std::max(m_licznik, e.id);
        }
        m_ui->tvStrukt->setSortingEnabled(sortowanie);
    }
    StrukturaDrzewa::ustawObrazy(m_ui->tvStrukt);
    m_zmieniono = true;
    Messages::information(QStringLiteral("Struktura przedsiębiorstwa została wczytana z pliku"));
}

bool TfrmtvStrukt::eventFilter(QObject *watched, QEvent *event)
{
    QTreeWidget *tree = m_ui->tvStrukt;
    if (watched != tree->viewport())
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *e = static_cast<QDragMoveEvent *>(event);
        const QPoint p = e->position().toPoint();
        // Only drags that started in this tree are accepted.
        const bool zDrzewa = e->source() == tree;
        // The edge check runs first: near an edge the view scrolls and the drag is refused there.
        if (!przewinPrzyKrawedzi(p.y()) && zDrzewa && tvStruktDragOver(tree->currentItem(), tree->itemAt(p)))
            e->acceptProposedAction();
        else
            e->ignore();
        // Drag events are consumed, so the view's own handling never sees them.
        return true;
    }
    case QEvent::Drop: {
        auto *e = static_cast<QDropEvent *>(event);
        QTreeWidgetItem *cel = tree->itemAt(e->position().toPoint());
        // The tree is rearranged here; the view itself must not move or remove anything.
        e->setDropAction(Qt::IgnoreAction);
        e->accept();
        // A failure in the drop handler is shown, not thrown through the event loop.
        if (e->source() == tree)
            brym::runGuarded([&] { tvStruktDragDrop(tree->currentItem(), cel); });
        return true;
    }
    default:
        return QDialog::eventFilter(watched, event);
    }
}

namespace brym {

void zarejestrujEdytorStruktury()
{
    // The opener's result is whether the editor closed with the structure saved.
    Openers::registerOpener(opener::kStrukturaEdytor,
                            [](QWidget *parent, const QVariantList &) { return QVariant(TfrmtvStrukt::Otworz(parent)); });
}

} // namespace brym
