/*
 * Administration dialog whose buttons are enabled by the session's access rights, each opening a
 * window or running an operation. Every window is run through the replaceable uruchomOkno runner.
 * Archiving copies the working database on the server or into a file in its folder. Reading an
 * archive saves its alias, switches the connection to it, checks it and falls back to the working
 * alias on failure. m_zmieniono records changes that WykonajForm reports to its caller, and a
 * connection-change hook reads the options and hidden elements again.
 */
#include "core/settings/SciezkiPlikow.h"
#include "core/admin/TfrmAdministracja.h"
#include "ui_TfrmAdministracja.h"

#include "core/connection/ArchiwumBazy.h"
#include "core/connection/Blokady.h"
#include "core/connection/GlownaBazaDanych.h"
#include "core/settings/OpcjeModulu.h"
#include "core/settings/Openers.h"
#include "core/settings/ProgramState.h"
#include "core/staffing/PrzeliczenieZatrudn.h"
#include "core/structure/StrukturaDrzewa.h"
#include "core/settings/TMyIniFile.h"
#include "core/login/TPrawaDostepu.h"
#include "core/admin/TfrmDatyDialogi.h"
#include "core/login/Sesja.h"
#include "core/admin/TfrmPath.h"
#include "core/structure/TfrmProgres.h"
#include "core/admin/TfrmSort.h"
#include "core/structure/TfrmStanowiska.h"
#include "platform/AliasRegistry.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"

#include <QDir>
#include <QFileInfo>

TfrmAdministracja *frmAdministracja = nullptr;

const QString TfrmAdministracja::kBrakSciezki =
    QStringLiteral("Skontaktuj się z administratorem, \n\rw celu ustalenia ścieżki dostępu do bazy danych!");
const QString TfrmAdministracja::kNiezgodnoscNazw = QStringLiteral(
    "Niezgodność nazw plików baz danych. !!! \n\rAktualnie używana baza ma inną nazwę niż nazwa umieszczona w "
    "ścieżce dostępu");
const QString TfrmAdministracja::kZlaLokalizacja = QStringLiteral("Błąd ! Proszę wybrać nastepującą lokalizację: \n\r");
const QString TfrmAdministracja::kZapisacNaIstniejacy = QStringLiteral("Czy zapisać na istniejący plik ? ");
const QString TfrmAdministracja::kKopiowanieZakonczone = QStringLiteral("Kopiowanie zakończone pomyślnie");
const QString TfrmAdministracja::kBladZapisu = QStringLiteral("Błąd podczas operacji zapisywania bazy!  ");
const QString TfrmAdministracja::kTytulOdczytu = QStringLiteral("Odtwórz następującą bazę danych: ");
const QString TfrmAdministracja::kBladOtwarcia = QStringLiteral(
    "Próba otwarcia pliku nie powiodła się. \n\rProszę wybrać bazę z podanej lokalizacji : \n\r            ");
const QString TfrmAdministracja::kZlaWersja = QStringLiteral("Nieprawidłowa wersja wybranej bazy danych !!!");
const QString TfrmAdministracja::kPracaNaArchiwum = QStringLiteral(" Uwaga ! Od tej chwili pracujesz na archiwalnej bazie!");
const QString TfrmAdministracja::kPowrotZakonczony =
    QStringLiteral("Powrót do bieżącej bazy danych zakończony pomyślnie!");
const QString TfrmAdministracja::kNazwaArchiwum = QStringLiteral("ryzarch.gdb");
const QString TfrmAdministracja::kNazwaNaSerwerze =
    QStringLiteral("Nazwa pliku archiwum na serwerze bazy danych\n(sama nazwa: w folderze bieżącej bazy):");

namespace {

const QString kFiltrBaz = QStringLiteral("Bazy Danych (*.fdb *.gdb)");

// Two optional callbacks run inside the verification transaction, one before and one after it;
// empty ones are skipped.
struct Porzadkowania {
    TfrmAdministracja::Porzadkowanie porzadkuj;
    TfrmAdministracja::Porzadkowanie uzgodnij;
};

Porzadkowania &porzadkowania()
{
    static Porzadkowania p;
    return p;
}

QString aliasRoboczy()
{
    // Without a settings file the alias is the constant kBrakAliasu.
    return MyIniFile ? MyIniFile->PobierzAlias(true) : QString::fromLatin1(TMyIniFile::kBrakAliasu);
}

bool tenSamFolder(const QString &a, const QString &b)
{
    // Compares paths only as text, ignoring case, with no file-system check: "C:/Db/" and "c:/db"
    // count as the same folder.
    return QDir::cleanPath(a).compare(QDir::cleanPath(b), Qt::CaseInsensitive) == 0;
}

bool tenSamPlik(const QString &a, const QString &b)
{
    const QFileInfo fa(a), fb(b);
    // Both files must exist, so a new target file never counts as the open database. Canonical
    // paths resolve links and ".." parts.
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

// What the program keeps from the database besides the windows' own rows: the options
// held in OPARAM and the user's hidden structure elements, read again from a database
// that has just been put in use.
void odczytajPonownie()
{
    if (!brym::polaczenieOtwarte())
        return;
    brym::runGuarded([] {
        const QSqlDatabase db = brym::GlownaBazaDanych();
        if (MyIniFile)
            brym::WczytajOpcje(*MyIniFile, db);
        brym::StrukturaDrzewa::wczytajUkryte(brym::Sesja::idUzytkownika(), db);
    });
}

} // namespace

TfrmAdministracja::UruchomOkno &TfrmAdministracja::uruchomOkno()
{
    // The default runner shows the window modally. Callers ignore its result, and assigning
    // through the returned reference changes it for every caller.
    static UruchomOkno uruchom = [](QDialog *okno) { return okno->exec(); };
    return uruchom;
}

void TfrmAdministracja::ustawPorzadkowanie(Porzadkowanie porzadkuj, Porzadkowanie uzgodnij)
{
    // Both callbacks are replaced together; an empty one is then skipped.
    porzadkowania() = {std::move(porzadkuj), std::move(uzgodnij)};
}

TfrmAdministracja::TfrmAdministracja(QWidget *parent)
    : QDialog(parent), m_ui(this, &frmAdministracja)
{
    m_ui->setupUi(this);
    setProperty("HelpContext", kKontekstPomocy);
    const std::pair<QAbstractButton *, void (TfrmAdministracja::*)()> przyciski[] = {
        {m_ui->bOchrony, &TfrmAdministracja::bOchronyClick},   {m_ui->bStanBazy, &TfrmAdministracja::bStanBazyClick},
        {m_ui->bSort, &TfrmAdministracja::bSortClick},         {m_ui->bZapZatr, &TfrmAdministracja::bZapZatrClick},
        {m_ui->bDataWydr, &TfrmAdministracja::bDataWydrClick}, {m_ui->bWeryfikuj, &TfrmAdministracja::bWeryfikujClick},
        {m_ui->bPrzywroc, &TfrmAdministracja::bPrzywrocClick}, {m_ui->bSciezka, &TfrmAdministracja::bSciezkaClick},
        {m_ui->bDoArch, &TfrmAdministracja::bDoArchClick},     {m_ui->bZArch, &TfrmAdministracja::bZArchClick},
        {m_ui->bPowrot, &TfrmAdministracja::bPowrotClick},     {m_ui->bAbi, &TfrmAdministracja::bAbiClick}};
    // Each handler is wrapped with brym::guarded before it is connected.
    for (const auto &[przycisk, obsluga] : przyciski)
        connect(przycisk, &QAbstractButton::clicked, this, brym::guarded(this, obsluga));
    connect(m_ui->bOK, &QAbstractButton::clicked, this, &QDialog::accept);
    // The static local registers the hook only once, even when several windows are built.
    static const bool zarejestrowane = (brym::przyZmianiePolaczenia(odczytajPonownie), true);
    Q_UNUSED(zarejestrowane);
}

TfrmAdministracja::~TfrmAdministracja() = default;

bool TfrmAdministracja::WykonajForm()
{
    // The flag is reset and the rights applied before the window runs, so the result covers only
    // this showing.
    m_zmieniono = false;
    FormActivate();
    uruchomOkno()(this);
    return m_zmieniono;
}

void TfrmAdministracja::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    brym::runGuarded([this] { FormActivate(); });
}

void TfrmAdministracja::FormActivate()
{
    // When the session has no rights, an object built from an empty list is used instead.
    const TPrawaDostepu brak(QList<int>{});
    const TPrawaDostepu *prawa = brym::Sesja::prawa();
    UstawPrawa(prawa ? *prawa : brak, brym::Sesja::nazwaUzytkownika());
}

void TfrmAdministracja::UstawPrawa(const TPrawaDostepu &prawa, const QString &uzytkownik)
{
    // AOSOB must be 2 for the export and the verification, and AARCHIWUM 2 for making an archive.
    // The ABI report also needs the user name "kadra".
    m_ui->bOchrony->setEnabled(prawa.AOCHRONY != 0);
    m_ui->bZapZatr->setEnabled(prawa.AOSOB == 2);
    m_ui->bWeryfikuj->setEnabled(prawa.AOSOB == 2);
    m_ui->bPrzywroc->setEnabled(prawa.APrzywroc != 0);
    m_ui->bSciezka->setEnabled(prawa.AARCHIWUM != 0);
    m_ui->bDoArch->setEnabled(prawa.AARCHIWUM == 2);
    m_ui->bZArch->setEnabled(prawa.AARCHIWUM != 0);
    m_ui->bPowrot->setEnabled(prawa.AARCHIWUM != 0);
    m_ui->bAbi->setEnabled(prawa.AOSOB != 0 && uzytkownik == QLatin1String("kadra"));
}

void TfrmAdministracja::otworzPodBlokada(int funkcja, const QString &okno)
{
    // The lock object lives until the function returns, so it covers the call to Openers::open. A
    // lock already held elsewhere means nothing opens.
    const brym::BlokadaFunkcji blokada(brym::kRodzajModulu, funkcja, 0);
    if (blokada.zablokowana())
        return;
    brym::Openers::open(okno, this);
}

void TfrmAdministracja::bOchronyClick()
{
    otworzPodBlokada(brym::kBlokOchrony, brym::opener::kSlownikiOchron);
}

void TfrmAdministracja::bStanBazyClick()
{
    // The window is made once and kept. Przygotuj runs before each showing.
    if (!m_frmStanBazy)
        m_frmStanBazy = std::make_unique<TfrmStanBazy>(this);
    m_frmStanBazy->Przygotuj();
    uruchomOkno()(m_frmStanBazy.get());
    if (m_frmStanBazy->zmieniono())
        m_zmieniono = true;
}

void TfrmAdministracja::bSortClick()
{
    // The resident window is used when it exists. Otherwise a child is made and destroyed on
    // return, after its change flag has been read.
    std::unique_ptr<TfrmSort> wlasne;
    TfrmSort *okno = frmSort;
    if (!okno) {
        wlasne = std::make_unique<TfrmSort>(this);
        okno = wlasne.get();
    }
    uruchomOkno()(okno);
    if (okno->zmienionoDrzewo())
        m_zmieniono = true;
}

void TfrmAdministracja::bZapZatrClick()
{
    brym::Openers::open(brym::opener::kEksportZatrudnionych, this);
}

void TfrmAdministracja::bDataWydrClick()
{
    if (!m_frmDataWydr)
        m_frmDataWydr = std::make_unique<TfrmDataWydr>(this);
    m_frmDataWydr->Przygotuj();
    uruchomOkno()(m_frmDataWydr.get());
}

void TfrmAdministracja::WeryfikujZatrudn(int idPrac)
{
    // Without the progress window no progress object is passed.
    brym::WeryfikujZatrudn(brym::GlownaBazaDanych(), idPrac, frmProgres ? frmProgres->postepPrzeliczenia() : nullptr);
}

void TfrmAdministracja::OdswiezOStanZatr()
{
    brym::OdswiezOStanZatr(brym::GlownaBazaDanych());
}

void TfrmAdministracja::bWeryfikujClick()
{
    // The lock on all personal data is held for the whole transaction below.
    const brym::BlokadaFunkcji blokada(brym::kRodzajModulu, brym::kBlokDaneOsoboweWszystkie, 0);
    if (blokada.zablokowana())
        return;
    // One transaction: a failure leaves the employment data as they were.
    brym::inTransaction(brym::GlownaBazaDanych(), [this] {
        const QSqlDatabase db = brym::GlownaBazaDanych();
        if (porzadkowania().porzadkuj)
            porzadkowania().porzadkuj(db);
        WeryfikujZatrudn(0);
        OdswiezOStanZatr();
        if (porzadkowania().uzgodnij)
            porzadkowania().uzgodnij(db);
    });
}

void TfrmAdministracja::bPrzywrocClick()
{
    otworzPodBlokada(brym::kBlokPrzywracanie, brym::opener::kPrzywracanie);
}

void TfrmAdministracja::bSciezkaClick()
{
    if (!m_frmPath)
        m_frmPath = std::make_unique<TfrmPath>(this);
    const TPrawaDostepu *prawa = brym::Sesja::prawa();
    // No session rights count as AARCHIWUM 0.
    m_frmPath->FormShow(prawa ? prawa->AARCHIWUM : 0);
    uruchomOkno()(m_frmPath.get());
}

void TfrmAdministracja::bAbiClick()
{
    brym::Openers::open(brym::opener::kRaportPrzetwarzania, this);
}

void TfrmAdministracja::kopiujNaSerwerze(const QString &serwer)
{
    // The dialog title is the button text without its '&' accelerator marks; an empty or cancelled
    // name stops here.
    const QString nazwa = brym::Dialogs::text(this, m_ui->bDoArch->text().remove(QLatin1Char('&')),
                                              kNazwaNaSerwerze, kNazwaArchiwum);
    if (!nazwa.isEmpty())
        ZapiszNaSerwerze(serwer, nazwa);
}

void TfrmAdministracja::ZapiszNaSerwerze(const QString &serwer, const QString &nazwa)
{
    const QString cel = brym::plikNaSerwerze(serwer, nazwa);
    // An empty target means the name could not be placed on the server; the message names the
    // folder of the server's database.
    if (cel.isEmpty()) {
        brym::Messages::information(kZlaLokalizacja + brym::KatalogPliku(brym::plikPolaczenia(serwer)));
        return;
    }
    const QString otwarta = kBladZapisu + QStringLiteral("plik docelowy jest otwartą bazą danych");
    // Neither the working database nor the archive in use is ever replaced under the engine.
    for (const QString &plik : {brym::plikPolaczenia(serwer), brym::plikPolaczenia(brym::serwerPolaczenia())})
        if (QDir::cleanPath(cel) == QDir::cleanPath(plik)) {
            brym::Messages::information(otwarta);
            return;
        }
    // One copy at a time: no other computer makes or replaces this file meanwhile.
    const brym::BlokadaFunkcji blokada(brym::kRodzajModulu, brym::kBlokKopiaArchiwum, 0);
    if (blokada.zablokowana())
        return;
    brym::fb::PathState jest = brym::fb::PathState::Free;
    // An empty error text means the state was read into jest.
    QString blad = brym::stanPlikuNaSerwerze(serwer, cel, &jest);
    if (!blad.isEmpty()) {
        brym::Messages::error(kBladZapisu + blad);
        return;
    }
    if (jest == brym::fb::PathState::OpenDatabase) {
        brym::Messages::information(otwarta);
        return;
    }
    // Asked before the file is opened at all: "no" leaves it exactly as it was.
    const bool zastap = jest == brym::fb::PathState::Taken;
    if (zastap && brym::Messages::question(kZapisacNaIstniejacy, QString(), true) != brym::Answer::Yes)
        return;
    blad = brym::KopiujBazeNaSerwerze(serwer, cel, zastap);
    if (blad.isEmpty())
        brym::Messages::information(kKopiowanieZakonczone);
    else
        brym::Messages::error(kBladZapisu + blad);
}

void TfrmAdministracja::bDoArchClick()
{
    // A database reached through a server is archived by the server: no file path of it
    // is needed here.
    const QString serwerBazy = brym::AliasRegistry().serverName(aliasRoboczy());
    // A non-empty host means a server-reached database, which is copied on the server.
    if (!brym::hostPolaczenia(serwerBazy).isEmpty()) {
        kopiujNaSerwerze(serwerBazy);
        return;
    }
    const QString sciezka = brym::SciezkaBazy();
    if (sciezka.isEmpty()) {
        brym::Messages::information(kBrakSciezki);
        return;
    }
    const QString serwer = brym::AliasRegistry().serverName(aliasRoboczy());
    const QString plikBazy = brym::plikPolaczenia(serwer);
    // The saved path's file name must equal the connection's, ignoring case: "D:/a/RYZ.GDB"
    // matches "ryz.gdb".
    if (brym::nazwaPlikuSciezki(sciezka).compare(brym::nazwaPlikuSciezki(plikBazy), Qt::CaseInsensitive) != 0) {
        brym::Messages::information(kNiezgodnoscNazw);
        return;
    }
    const QString katalog = brym::KatalogPliku(sciezka);
    const QString cel = brym::Dialogs::saveFileName(this, QString(), katalog + QLatin1Char('/') + kNazwaArchiwum,
                                                    kFiltrBaz);
    if (cel.isEmpty())
        return;
    // The archive must go into the database's own folder.
    if (!tenSamFolder(brym::KatalogPliku(cel), katalog)) {
        brym::Messages::information(kZlaLokalizacja + katalog);
        return;
    }
    // Neither the working database nor the archive in use is ever replaced under the engine.
    if (tenSamPlik(cel, plikBazy) || tenSamPlik(cel, brym::plikPolaczenia(brym::serwerPolaczenia()))) {
        brym::Messages::information(kBladZapisu + QStringLiteral("plik docelowy jest otwartą bazą danych"));
        return;
    }
    // The overwrite question comes before the lock, so "no" returns without touching the lock.
    if (QFileInfo::exists(cel)
        && brym::Messages::question(kZapisacNaIstniejacy, QString(), true) != brym::Answer::Yes)
        return;
    // One copy at a time: its holder may end a frozen state a killed copy left behind.
    const brym::BlokadaFunkcji blokada(brym::kRodzajModulu, brym::kBlokKopiaArchiwum, 0);
    if (blokada.zablokowana())
        return;
    const QString blad = brym::KopiujBazeDanych(serwer, cel);
    if (blad.isEmpty())
        brym::Messages::information(kKopiowanieZakonczone);
    else
        brym::Messages::error(kBladZapisu + blad);
}

bool TfrmAdministracja::wrocNaBazeRobocza()
{
    // Only a successful switch is followed by odswiezPoZmianie.
    const QString blad = brym::przelaczPolaczenie(aliasRoboczy());
    if (blad.isEmpty()) {
        brym::odswiezPoZmianie();
        return true;
    }
    brym::Messages::error(QStringLiteral("Brak dostępu do bazy danych; Skontaktuj się z administratorem \n\r") + blad);
    return false;
}

QString TfrmAdministracja::wybierzArchiwum(QString *katalog)
{
    const QString serwer = brym::AliasRegistry().serverName(aliasRoboczy());
    // In the server case *katalog is set before the name is asked for, so the caller's message can
    // always name the folder.
    if (!brym::hostPolaczenia(serwer).isEmpty()) {
        // A name on the server: the archive the server made there.
        *katalog = brym::KatalogPliku(brym::plikPolaczenia(serwer));
        const QString nazwa = brym::Dialogs::text(this, kTytulOdczytu, kNazwaNaSerwerze, kNazwaArchiwum);
        if (nazwa.isEmpty())
            return QString();
        const QString plik = brym::plikNaSerwerze(serwer, nazwa);
        if (plik.isEmpty())
            brym::Messages::information(kZlaLokalizacja + *katalog);
        return plik;
    }
    const QString sciezka = brym::SciezkaBazy();
    if (sciezka.isEmpty()) {
        brym::Messages::information(kBrakSciezki);
        return QString();
    }
    *katalog = brym::KatalogPliku(sciezka);
    const QString plik = brym::Dialogs::openFileName(this, kTytulOdczytu, *katalog + QLatin1Char('/') + kNazwaArchiwum,
                                                     kFiltrBaz);
    if (plik.isEmpty())
        return QString();
    // A file outside the database's folder is refused, and the result is empty.
    if (!tenSamFolder(brym::KatalogPliku(plik), *katalog)) {
        brym::Messages::information(kZlaLokalizacja + *katalog);
        return QString();
    }
    return plik;
}

void TfrmAdministracja::bZArchClick()
{
    QString katalog;
    const QString plik = wybierzArchiwum(&katalog);
    if (plik.isEmpty())
        return;
    // The archive's alias is saved before the switch; a failure here leaves the connection as it
    // was.
    const QString bladAliasu = brym::ZapiszAliasArchiwum(aliasRoboczy(), plik);
    if (!bladAliasu.isEmpty()) {
        brym::Messages::error(bladAliasu);
        return;
    }
    // A failed switch is reported with the folder and the engine's reason, and the connection then
    // goes back to the working database.
    const QString bladOtwarcia = brym::przelaczPolaczenie(QString::fromLatin1(TMyIniFile::kAliasArchiwum));
    if (!bladOtwarcia.isEmpty()) {
        // The engine's reason below ours (no such file, no permission, not a database).
        brym::Messages::information(kBladOtwarcia + katalog + QStringLiteral("\n\r") + bladOtwarcia);
        wrocNaBazeRobocza();
        return;
    }
    QSqlQuery proba(brym::GlownaBazaDanych());
    // A failed query on PPrmJon marks the file as a database of the wrong version.
    if (!proba.exec(QStringLiteral(" SELECT * FROM PPrmJon"))) {
        // The query on the archive connection is dropped before the connection is switched back.
        proba = QSqlQuery();
        brym::Messages::information(kZlaWersja);
        wrocNaBazeRobocza();
        return;
    }
    // Dropped here as well, before odswiezPoZmianie, so no query on the connection is still open.
    proba = QSqlQuery();
    brym::odswiezPoZmianie();
    brym::Messages::information(kPracaNaArchiwum);
    if (frmStanowiska)
        frmStanowiska->pokazArchiwum(true);
    m_zmieniono = true;
    // The archive flag is set only after a switch that succeeded and passed the check.
    brym::ProgramState::setArchiwum(true);
}

void TfrmAdministracja::bPowrotClick()
{
    // The flag is cleared first, even when the connection already uses the working alias (compared
    // ignoring case) and nothing else is done.
    brym::ProgramState::setArchiwum(false);
    if (brym::aliasPolaczenia().compare(aliasRoboczy(), Qt::CaseInsensitive) == 0)
        return;
    // If the switch back fails, the flag stays cleared and the window keeps its archive look.
    if (!wrocNaBazeRobocza())
        return;
    if (frmStanowiska)
        frmStanowiska->pokazArchiwum(false);
    brym::Messages::information(kPowrotZakonczony);
    m_zmieniono = true;
}

namespace brym {

void zarejestrujOknoAdministracji()
{
    // The first call makes a parentless window that is then reused. The opener returns
    // WykonajForm's change flag as a QVariant.
    Openers::registerOpener(opener::kAdministracja, [](QWidget *, const QVariantList &) -> QVariant {
        if (!frmAdministracja)
            frmAdministracja = new TfrmAdministracja;
        return frmAdministracja->WykonajForm();
    });
}

} // namespace brym
