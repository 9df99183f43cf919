/*
 * A window showing the structure tree, the employee list of the selected work station, and buttons
 * that open further windows through brym::Openers or start separate module programs.
 * StrukturaDrzewa builds the tree on first show and rebuilds or restores it after windows that may
 * change it. The selection lives in m_wybranyWezel and m_wybraneStanowisko, which
 * tvStruktPrzedsClick sets from the current item. Several buttons check or take function locks
 * first, and the windows that need a station also lock it through SesjeStanowisk while
 * Openers::open runs. Button handlers are connected through brym::guarded.
 */
#include "core/structure/TfrmStanowiska.h"
#include "ui_TfrmStanowiska.h"

#include "core/connection/Blokady.h"
#include "core/connection/GlownaBazaDanych.h"
#include "core/login/Sesja.h"
#include "core/settings/LayoutPersistence.h"
#include "core/settings/OpcjeModulu.h"
#include "core/settings/Openers.h"
#include "core/settings/ProgramState.h"
#include "core/connection/SesjeStanowisk.h"
#include "core/settings/RejestracjaPodgladu.h"
#include "core/structure/StrukturaDrzewa.h"
#include "core/settings/TMyIniFile.h"
#include "core/login/TPrawaDostepu.h"
#include "core/structure/TStrukt.h"
#include "core/structure/TfrmProgres.h"
#include "core/formats/FormatyProgramu.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "platform/SystemInfo.h"

#include <QCloseEvent>
#include <QLabel>
#include <QCoreApplication>
#include <QMenu>
#include <QProcess>
#include <QStandardPaths>
#include <QSet>
#include <QTreeWidget>

using brym::StrukturaDrzewa;

TfrmStanowiska *frmStanowiska = nullptr;

namespace {

const QString kWybierzStanowisko = QStringLiteral(" Wybierz stanowisko ");
const QString kPracaZArchiwum = QStringLiteral("PRACA Z ARCHIWUM");

} // namespace

TfrmStanowiska::TfrmStanowiska(QWidget *parent)
    : QMainWindow(parent), m_ui(this, &frmStanowiska)
{
    {
        // FormLoading is held only while setupUi builds the widgets, and its scope ends before the
        // rest of the setup.
        TBitBtnWithColor::FormLoading wczytywanie;
        m_ui->setupUi(this);
    }
    setProperty("HelpContext", kKontekstPomocy);
    setMinimumSize(680, 540);
    // Each construction resets the session's reference and print dates to today.
    brym::Sesja::setDataOdniesienia(QDate::currentDate());
    brym::Sesja::setDataWydruku(QDate::currentDate());
    StrukturaDrzewa::setGlowneDrzewo(m_ui->tvStruktPrzeds);
    StrukturaDrzewa::przewijanieWPoziomie(m_ui->tvStruktPrzeds);
    setWindowTitle(m_ui->lTytul->text() + QStringLiteral(" - wersja ") + brym::ProgramState::wersjaBazy());
    m_ui->Splitter1->setStretchFactor(0, 3);
    m_ui->Splitter1->setStretchFactor(1, 2);
    m_opis = QStringLiteral("Użytkownik: ") + brym::Sesja::nazwaWyswietlana() + QStringLiteral("\nWersja bazy danych: ")
             + brym::ProgramState::wersjaBazy();
    // The status bar shows the same text on one line, with the newline replaced by three spaces.
    m_ui->StatusBar1->addPermanentWidget(new QLabel(QString(m_opis).replace(QLatin1Char('\n'), QStringLiteral("   "))));

    // Builds a popup with expand and collapse actions whose names depend on the menu name's
    // prefix: StruktPopupMenu gets ShowElemStrukt and HideElemStrukt, and WydrukiPopupMenu gets
    // WydrukiShow and WydrukiHide.
    auto menu = [this](const char *nazwa, auto rozwin, auto zwin) {
        auto *m = new QMenu(this);
        m->setObjectName(QLatin1String(nazwa));
        m->addAction(QStringLiteral("Rozwiń wybrany element struktury"), this, brym::guarded(this, rozwin))
            ->setObjectName(QLatin1String(nazwa).startsWith(QLatin1String("Strukt")) ? QStringLiteral("ShowElemStrukt") : QStringLiteral("WydrukiShow"));
        m->addAction(QStringLiteral("Zwiń wybrany element struktury"), this, brym::guarded(this, zwin))
            ->setObjectName(QLatin1String(nazwa).startsWith(QLatin1String("Strukt")) ? QStringLiteral("HideElemStrukt") : QStringLiteral("WydrukiHide"));
        return m;
    };
    m_struktPopupMenu = menu("StruktPopupMenu", &TfrmStanowiska::ShowElemStruktClick, &TfrmStanowiska::HideElemStruktClick);
    m_wydrukiPopupMenu = menu("WydrukiPopupMenu", &TfrmStanowiska::WydrukiShowClick, &TfrmStanowiska::WydrukiHideClick);

    QTreeWidget *tree = m_ui->tvStruktPrzeds;
    connect(tree, &QWidget::customContextMenuRequested, this,
            [this, tree](const QPoint &p) { m_struktPopupMenu->popup(tree->viewport()->mapToGlobal(p)); });
    connect(tree, &QTreeWidget::itemClicked, this, brym::guarded(this, &TfrmStanowiska::tvStruktPrzedsClick));
    // Both a click and any change of the current item, including one made by keyboard, refresh the
    // employee list.
    connect(tree, &QTreeWidget::currentItemChanged, this, brym::guarded(this, &TfrmStanowiska::tvStruktPrzedsClick));
    // Node images are reset after every expand or collapse.
    connect(tree, &QTreeWidget::itemExpanded, this, brym::guarded([tree] { StrukturaDrzewa::ustawObrazy(tree); }));
    connect(tree, &QTreeWidget::itemCollapsed, this, brym::guarded([tree] { StrukturaDrzewa::ustawObrazy(tree); }));

    const std::pair<TBitBtnWithColor *, void (TfrmStanowiska::*)()> przyciski[] = {
        {m_ui->bStrukt, &TfrmStanowiska::bStruktClick},       {m_ui->bZal, &TfrmStanowiska::bZalClick},
        {m_ui->bDaneOs, &TfrmStanowiska::bDaneOsClick},       {m_ui->bImport, &TfrmStanowiska::bImportClick},
        {m_ui->bZawody, &TfrmStanowiska::bZawodyClick},       {m_ui->bZatrudnienie, &TfrmStanowiska::bZatrudnienieClick},
        {m_ui->bDodOper, &TfrmStanowiska::bAdministracjaClick}, {m_ui->bWydruki, &TfrmStanowiska::bWydrukiClick},
        {m_ui->bHelp, &TfrmStanowiska::bHelpClick},           {m_ui->bKoniec, &TfrmStanowiska::bKoniecClick}};
    for (const auto &[przycisk, obsluga] : przyciski)
        connect(przycisk, &QAbstractButton::clicked, this, brym::guarded(this, obsluga));
    // These buttons start separate programs by name through ModulClick instead of opening windows.
    const std::pair<TBitBtnWithColor *, const char *> moduly[] = {
        {m_ui->bRyzyko, "roviduv"}, {m_ui->bWypadki, "vaveriz"}, {m_ui->bBhp, "vadozad"}, {m_ui->bDobor, "virevar"}};
    for (const auto &[przycisk, program] : moduly)
        connect(przycisk, &QAbstractButton::clicked, this,
                brym::guarded([this, program = QString::fromLatin1(program)] { ModulClick(program); }));

    m_ui.pamietajUklad(m_ui->tvStruktPrzeds);
}

TfrmStanowiska::~TfrmStanowiska()
{
    // Help windows do not outlive the program.
    if (brym::Openers::isRegistered(brym::opener::kPomoc))
        brym::Openers::open(brym::opener::kPomoc, nullptr, {brym::opener::kPomocZamknij});
    // Clears the shared main-tree pointer only while it still points at this window's tree.
    if (StrukturaDrzewa::glowneDrzewo() == m_ui->tvStruktPrzeds)
        StrukturaDrzewa::setGlowneDrzewo(nullptr);
}

QString TfrmStanowiska::opis() const { return m_opis; }
QDate TfrmStanowiska::dataOdniesienia() const { return brym::Sesja::dataOdniesienia(); }
void TfrmStanowiska::setDataOdniesienia(const QDate &data) { brym::Sesja::setDataOdniesienia(data); }
QDate TfrmStanowiska::dataWydruku() const { return brym::Sesja::dataWydruku(); }
void TfrmStanowiska::setDataWydruku(const QDate &data) { brym::Sesja::setDataWydruku(data); }
QTreeWidget *TfrmStanowiska::tvStruktPrzeds() const { return m_ui->tvStruktPrzeds; }

void TfrmStanowiska::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // FormShow runs on the first show only; later show events only reach the base class.
    if (!m_pokazane) {
        m_pokazane = true;
        brym::runGuarded([this] { FormShow(); });
    }
}

void TfrmStanowiska::closeEvent(QCloseEvent *event)
{
    brym::UsunTabeleTymczasowa();
    QMainWindow::closeEvent(event);
}

void TfrmStanowiska::pokazArchiwum(bool archiwum)
{
    // The caption is set only when archive work is shown; hiding the label leaves its text as it
    // was.
    if (archiwum)
        m_ui->lWersja->setText(kPracaZArchiwum);
    m_ui->lWersja->setVisible(archiwum);
}

void TfrmStanowiska::FormShow()
{
    // Set here as well, so a direct call to FormShow also keeps showEvent from running it again.
    m_pokazane = true;
    brym::ZarejestrujKlasePodgladu();
    // The trees are built under the progress window (created after this window).
    if (frmProgres)
        StrukturaDrzewa::setPostep(frmProgres->postepDrzewa());
    if (brym::ProgramState::archiwum())
        pokazArchiwum(true);
    // An SQL failure while reading options, hidden nodes or the tree is reported, and the window
    // still gets focus on the tree and its rights applied.
    try {
        const QSqlDatabase db = brym::GlownaBazaDanych();
        if (MyIniFile)
            brym::WczytajOpcje(*MyIniFile, db);
        StrukturaDrzewa::wczytajUkryte(brym::Sesja::idUzytkownika(), db);
        PokazDate();
        m_ui->lbPracownicy->clear();
        OdswiezDrzewo();
    } catch (const brym::SqlFailure &blad) {
        brym::Messages::error(blad.text());
    }
    m_ui->tvStruktPrzeds->setFocus();
    // Without loaded rights the buttons keep the state the form gave them.
    if (const TPrawaDostepu *prawa = brym::Sesja::prawa())
        UstawPrawa(*prawa);
}

void TfrmStanowiska::UstawPrawa(const TPrawaDostepu &prawa)
{
    m_ui->bStrukt->setEnabled(prawa.AZAKL != 0);
    m_ui->bZal->setEnabled(prawa.AZAKL != 0);
    m_ui->bZawody->setEnabled(prawa.AZAWODY != 0);
    m_ui->bZatrudnienie->setEnabled(prawa.AOSOB != 0);
    m_ui->bDaneOs->setEnabled(prawa.AOSOB != 0);
    // Import needs AOSOB other than 0 and 1: for example, 2 enables it, while 1 enables personal
    // data and staffing but not import.
    m_ui->bImport->setEnabled(prawa.AOSOB != 0 && prawa.AOSOB != 1);
    m_ui->bWydruki->setEnabled(prawa.AWydruk != 0);
}

void TfrmStanowiska::PokazDate()
{
    m_ui->eData->setText(brym::FormatyProgramu::formatDate(dataOdniesienia()));
}

void TfrmStanowiska::OdswiezDrzewo(int idWybranego)
{
    QTreeWidget *tree = m_ui->tvStruktPrzeds;
    // The tree read again is shown as the user had it: the nodes expanded before stay so.
    QSet<int> rozwiniete;
    // Expanded nodes are recorded by element Id rather than by item, because they are matched to
    // the rebuilt tree through listaWezlow by Id.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        if ((*it)->isExpanded())
            if (const TStrukt *dane = StrukturaDrzewa::strukt(*it))
                rozwiniete.insert(dane->Id);
    // Cleared before the rebuild so that no earlier item or station stays selected if nothing is
    // selected afterwards.
    m_wybranyWezel = nullptr;
    m_wybraneStanowisko = nullptr;
    StrukturaDrzewa::BudujDrzewoStruktury(tree, brym::GlownaBazaDanych());
    QTreeWidgetItem *node = nullptr;
    for (const auto &[id, wezel] : StrukturaDrzewa::listaWezlow()) {
        if (id == idWybranego)
            node = wezel;
        if (rozwiniete.contains(id))
            wezel->setExpanded(true);
    }
    // When idWybranego is not in the new tree, the first top-level item is selected; an empty tree
    // selects nothing.
    if (!node)
        node = tree->topLevelItem(0);
    StrukturaDrzewa::ustawObrazy(m_ui->tvStruktPrzeds);
    if (node)
        zaznacz(node);
}

void TfrmStanowiska::zaznacz(QTreeWidgetItem *node)
{
    QTreeWidget *tree = m_ui->tvStruktPrzeds;
    tree->setCurrentItem(node);
    if (node)
        tree->scrollToItem(node);
    // Called directly because setCurrentItem emits currentItemChanged only when the item changes,
    // so the list is refilled even when the same node is selected again.
    tvStruktPrzedsClick();
}

void TfrmStanowiska::zaznaczPonownie()
{
    // Reselects the remembered node and refills its list; the handlers call this after their
    // window returns so the list shows any changes.
    zaznacz(m_wybranyWezel);
    m_ui->tvStruktPrzeds->setFocus();
}

void TfrmStanowiska::tvStruktPrzedsClick()
{
    // The current item decides, not the clicked one; a null item or a non-station clears the
    // selected station and leaves the list empty.
    QTreeWidgetItem *node = m_ui->tvStruktPrzeds->currentItem();
    m_wybranyWezel = node;
    m_ui->lbPracownicy->clear();
    TStrukt *dane = StrukturaDrzewa::strukt(node);
    if (!dane || !dane->jestStanowiskiem()) {
        m_wybraneStanowisko = nullptr;
        return;
    }
    try {
        // Stanowisko loads the OStanow row and Pracownicy the employees on first use, so the first
        // click on a station reads the database and later clicks reuse the cache.
        m_wybraneStanowisko = dane->Stanowisko();
        for (const TPracownikStanowiska &p : m_wybraneStanowisko->Pracownicy())
            m_ui->lbPracownicy->addItem(p.tekst);
    } catch (const brym::SqlFailure &blad) {
        brym::Messages::error(blad.text());
    }
}

bool TfrmStanowiska::wybranoStanowisko()
{
    // Checks the remembered node, not the tree's current item.
    const TStrukt *dane = StrukturaDrzewa::strukt(m_wybranyWezel);
    if (!dane || !dane->jestStanowiskiem()) {
        brym::Messages::warning(kWybierzStanowisko);
        return false;
    }
    return true;
}

int TfrmStanowiska::prawoAOsobWysw() const
{
    return brym::Sesja::prawa() ? brym::Sesja::prawa()->AOsobWysw : 0;
}

std::unique_ptr<brym::BlokadaFunkcji> TfrmStanowiska::zablokujDaneOsobowe(bool &pelnyDostepJuzZajety)
{
    using brym::BlokadaFunkcji;
    pelnyDostepJuzZajety = false;
    // AOsobWysw 2 takes the full-access lock in mode 2 and sets the flag to whether it was already
    // taken; 0 takes the limited-access lock in mode 3; any other value takes no lock and returns
    // null.
    switch (prawoAOsobWysw()) {
    case 2: {
        auto blokada = std::make_unique<BlokadaFunkcji>(brym::kRodzajModulu, brym::kBlokDaneOsoboweWszystkie, 2);
        pelnyDostepJuzZajety = blokada->zablokowana();
        return blokada;
    }
    case 0:
        return std::make_unique<BlokadaFunkcji>(brym::kRodzajModulu, brym::kBlokDaneOsoboweOgraniczone, 3);
    default:
        return nullptr;
    }
}

void TfrmStanowiska::bStruktClick()
{
    // A true result from ZablokujFunkcje stops the click before this handler takes its own lock.
    if (brym::ZablokujFunkcje(1, 1024, 1))
        return;
    const brym::BlokadaFunkcji blokada(brym::kRodzajModulu, brym::kBlokStruktura, 0);
    if (blokada.zablokowana())
        return;
    // The Id is taken before the editor runs, so the same element can be found by Id in the
    // rebuilt tree.
    const int wybrany = StrukturaDrzewa::strukt(m_wybranyWezel) ? StrukturaDrzewa::strukt(m_wybranyWezel)->Id : -1;
    const QVariant wynik = brym::Openers::open(brym::opener::kStrukturaEdytor, this);
    if (wynik.toBool()) { // saved: the tree shows the database again
        OdswiezDrzewo(wybrany);
    } else { // nothing was written: the tree stays as it was, expanded nodes and selection too
        // Without a save, the node list is restored from the tree as it stands and the remembered
        // node is selected again.
        StrukturaDrzewa::odtworzListeWezlow(m_ui->tvStruktPrzeds);
        zaznaczPonownie();
    }
}

void TfrmStanowiska::bZatrudnienieClick()
{
    if (!wybranoStanowisko())
        return;
    if (brym::ZablokujFunkcje(brym::kRodzajModulu, brym::kBlokImport, 1))
        return;
    const int id = StrukturaDrzewa::strukt(m_wybranyWezel)->Id;
    {
        // The inner scope ends the station session and the personal-data lock object before the
        // employees are reloaded and the node is reselected.
        brym::SesjeStanowisk sesja;
        if (!sesja.zablokuj({id}))
            return;
        bool pelny = false;
        const auto blokada = zablokujDaneOsobowe(pelny);
        brym::Openers::open(brym::opener::kZatrudnienie, this, {id});
    }
    // Reloads on the reference date so the list shows staffing changes made in the window.
    if (m_wybraneStanowisko)
        m_wybraneStanowisko->WczytajPracownikow();
    zaznaczPonownie();
}

void TfrmStanowiska::bZalClick()
{
    if (!wybranoStanowisko())
        return;
    const int id = StrukturaDrzewa::strukt(m_wybranyWezel)->Id;
    brym::SesjeStanowisk sesja;
    if (!sesja.zablokuj({id}))
        return;
    brym::Openers::open(brym::opener::kZalaczniki, this,
                        {id, 0, StrukturaDrzewa::strukt(m_wybranyWezel)->SkrotNazwa});
}

void TfrmStanowiska::bDaneOsClick()
{
    if (brym::ZablokujFunkcje(brym::kRodzajModulu, brym::kBlokImport, 1))
        return;
    bool pelny = false;
    const auto blokada = zablokujDaneOsobowe(pelny);
    const TStrukt *wybrany = StrukturaDrzewa::strukt(m_wybranyWezel);
    // Personal data opens even without a selected element, with -1 as the Id, and pelny tells
    // whether the full-access lock was already taken.
    brym::Openers::open(brym::opener::kDaneOsobowe, this, {pelny, wybrany ? wybrany->Id : -1});
    zaznaczPonownie();
}

void TfrmStanowiska::bImportClick()
{
    using namespace brym;
    // Import goes on only when ZablokujFunkcje reports neither personal-data function, and then
    // holds its own import lock while Openers::open runs.
    if (ZablokujFunkcje(kRodzajModulu, kBlokDaneOsoboweWszystkie, 1)
        || ZablokujFunkcje(kRodzajModulu, kBlokDaneOsoboweOgraniczone, 1))
        return;
    const BlokadaFunkcji blokada(kRodzajModulu, kBlokImport, 0);
    if (blokada.zablokowana())
        return;
    const int unik = brym::opcjeModulu().UnikPracow;
    const QString poczatek = QStringLiteral("Nie można wczytać danych osobowych.\n\rNumer ") + brym::kolumnaIdentyfikatora(unik);
    const QString koniec = QStringLiteral("\n\rProszę zmienić opcję 'pole (numer) jednoznacznie identyfikujące pracownika', w oknie 'Dodatkowe czynności administracyjne'");
    // The column chosen in the module options as the employee identifier must be non-empty and
    // unique; otherwise the message names the column and the reason, and import does not open.
    switch (brym::SprawdzIdentyfikator(unik, GlownaBazaDanych())) {
    case brym::StanIdentyfikatora::Puste:
        Messages::information(poczatek + QStringLiteral(" nie może jednoznacznie identyfikować pracownika, ponieważ zawiera wartości puste!") + koniec);
        break;
    case brym::StanIdentyfikatora::Powtorzone:
        Messages::information(poczatek + QStringLiteral(" nie może jednoznacznie identyfikować pracownika, ponieważ nie zawiera wartości unikalnych!") + koniec);
        break;
    case brym::StanIdentyfikatora::Poprawny:
        Openers::open(opener::kImport, this);
        zaznaczPonownie();
        break;
    }
}

void TfrmStanowiska::bZawodyClick()
{
    {
        // The scope ends the professions lock object before the node is reselected.
        const brym::BlokadaFunkcji blokada(brym::kRodzajModulu, brym::kBlokZawody, 0);
        if (blokada.zablokowana())
            return;
        brym::Openers::open(brym::opener::kZawody, this);
    }
    zaznaczPonownie();
}

void TfrmStanowiska::bAdministracjaClick()
{
    const int wybrany = StrukturaDrzewa::strukt(m_wybranyWezel) ? StrukturaDrzewa::strukt(m_wybranyWezel)->Id : -1;
    const QVariant zmiana = brym::Openers::open(brym::opener::kAdministracja, this);
    // The date field is redrawn whatever the administration window returns.
    PokazDate();
    // A true result rebuilds the tree from the database around the previous selection; otherwise
    // only the node is reselected.
    if (zmiana.toBool()) {
        m_ui->lbPracownicy->clear();
        OdswiezDrzewo(wybrany);
    } else {
        zaznaczPonownie();
    }
}

void TfrmStanowiska::bWydrukiClick()
{
    brym::Openers::open(brym::opener::kWydruki, this);
    zaznaczPonownie();
}

void TfrmStanowiska::bHelpClick()
{
    brym::Openers::open(brym::opener::kPomoc, this, {kKontekstPomocy});
}

void TfrmStanowiska::bKoniecClick()
{
    close();
}

void TfrmStanowiska::rozwin(QTreeWidgetItem *node, bool rozwiniete)
{
    if (!node)
        return;
    QTreeWidget *tree = node->treeWidget();
    // Painting is suspended so that a deep branch is redrawn once instead of at each node.
    tree->setUpdatesEnabled(false);
    QList<QTreeWidgetItem *> doZrobienia{node};
    // An explicit stack walks the whole branch depth first instead of recursing, and each node's
    // state is set before its children are queued.
    while (!doZrobienia.isEmpty()) {
        QTreeWidgetItem *n = doZrobienia.takeLast();
        n->setExpanded(rozwiniete);
        for (int i = 0; i < n->childCount(); ++i)
            doZrobienia.append(n->child(i));
    }
    tree->setUpdatesEnabled(true);
}

void TfrmStanowiska::ShowElemStruktClick()
{
    rozwin(m_wybranyWezel, true);
    zaznaczPonownie();
}

void TfrmStanowiska::HideElemStruktClick()
{
    rozwin(m_wybranyWezel, false);
    zaznaczPonownie();
}

void TfrmStanowiska::WydrukiShowClick()
{
    // With m_drzewoWydrukow null, the print menu actions do nothing.
    if (m_drzewoWydrukow)
        rozwin(m_drzewoWydrukow->currentItem(), true);
}

void TfrmStanowiska::WydrukiHideClick()
{
    if (m_drzewoWydrukow)
        rozwin(m_drzewoWydrukow->currentItem(), false);
}

QStringList TfrmStanowiska::argumentyModulu() const
{
    const QString argument1 = brym::ProgramState::argument(1);
    // Three arguments: this program's argument 1 (or 0), the user's Id and the archive flag; for
    // example, with no argument, user 7 and no archive, the module gets 0, 7, 0.
    return {argument1.isEmpty() ? QStringLiteral("0") : argument1,
            QString::number(brym::Sesja::idUzytkownika()),
            brym::ProgramState::archiwum() ? QStringLiteral("1") : QStringLiteral("0")};
}

bool TfrmStanowiska::ModulClick(const QString &program)
{
    // The program folder is searched first, then the system path; a program found in neither
    // returns false.
    QString sciezka = QStandardPaths::findExecutable(program, {brym::SystemInfo::programFolder()});
    if (sciezka.isEmpty())
        sciezka = QStandardPaths::findExecutable(program);
    if (sciezka.isEmpty())
        return false;
    // The module runs detached in the program folder, and only after it starts is the signal sent
    // and this application asked to quit.
    if (!QProcess::startDetached(sciezka, argumentyModulu(), brym::SystemInfo::programFolder()))
        return false;
    emit modulUruchomiony(program);
    QCoreApplication::quit();
    return true;
}
