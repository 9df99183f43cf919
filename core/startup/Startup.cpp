/*
 * Runs program start-up in steps. inicjalizuj picks the settings file from argument 1, clears what
 * this computer left in the database, and checks the database's lock and version. Login comes
 * next, either through the caller's showLogin or automatically with the user Id from argument 2.
 * utworzOkna then creates the resident windows group by group. uruchom chains these steps, and
 * zakoncz tears down windows, login, session, temporary table, settings object and connection in
 * that order.
 */
#include "core/startup/Startup.h"

#include "core/connection/ArchiwumBazy.h"
#include "core/connection/Blokady.h"
#include "core/formats/FormatyProgramu.h"
#include "core/connection/GlownaBazaDanych.h"
#include "core/settings/LayoutPersistence.h"
#include "core/settings/ProgramState.h"
#include "core/help/TfrmHTMLHelp.h"
#include "core/startup/ResidentPlaceholders.h"
#include "core/settings/ResidentWindows.h"
#include "core/widgets/TInformForm.h"
#include "core/settings/TMyIniFile.h"
#include "core/connection/TabeleTymczasowe.h"
#include "core/login/Sesja.h"
#include "core/login/TfrmLogowanie.h"
#include "core/admin/TfrmSort.h"
#include "core/structure/TfrmStanowiska.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "platform/SystemInfo.h"

#include <QApplication>
#include <QFileInfo>
#include <QSqlQuery>


namespace brym {

namespace {

// Each core window is registered only when absent, then the fallbacks are added. This runs before
// the groups are walked, so every listed class has a factory.
void zarejestrujOknaRdzenia()
{
    if (!ResidentWindows::zarejestrowane(QStringLiteral("TfrmStanowiska")))
        ResidentWindows::zarejestruj(QStringLiteral("TfrmStanowiska"),
                                     [] { return frmStanowiska = new TfrmStanowiska; });
    if (!ResidentWindows::zarejestrowane(QStringLiteral("TfrmSort")))
        ResidentWindows::zarejestruj(QStringLiteral("TfrmSort"), [] { return frmSort = new TfrmSort; });
    if (!ResidentWindows::zarejestrowane(QStringLiteral("TfrmHTMLHelp")))
        ResidentWindows::zarejestruj(QStringLiteral("TfrmHTMLHelp"), [] { return frmHTMLHelp = new TfrmHTMLHelp; });
    zarejestrujOknaZastepcze();
}

} // namespace

Startup::Startup(const QStringList &arguments)
    : m_argumenty(arguments)
{
}

Startup::~Startup() = default;

QString Startup::nazwaPlikuUstawien(const QString &argument1)
{
    // For example, "3" gives "otva_3.ini", while "0", "10", "a" or an empty argument give
    // "otva.ini".
    if (argument1.size() == 1 && argument1[0] >= QLatin1Char('1') && argument1[0] <= QLatin1Char('9'))
        return QStringLiteral("otva_") + argument1 + QStringLiteral(".ini");
    return QStringLiteral("otva.ini");
}

void Startup::inicjalizuj()
{
    // Window layout, settings, formats and computer name.
    ustawPominUklad(false);
    ProgramState::setArguments(m_argumenty);
    QString plik = nazwaPlikuUstawien(ProgramState::argument(1));
    // When the file is missing, termination is requested but the sequence continues with otva.ini,
    // so MyIniFile is still built for the steps that follow.
    if (!QFileInfo::exists(SystemInfo::programFile(plik))) {
        Messages::information(QStringLiteral("Brak pliku konfiguracyjnego : ") + plik);
        ProgramState::zakonczProgram();
        plik = QStringLiteral("otva.ini");
    }
    // Deleting the earlier object first means that calling inicjalizuj again replaces the settings
    // object rather than keeping two.
    delete MyIniFile;
    MyIniFile = new TMyIniFile(SystemInfo::programFile(plik));
    // An archive opened from the command line behaves as one opened from the program.
    ProgramState::setArchiwum(ProgramState::argument(3) == QLatin1String("1"));
    FormatyProgramu::reset();
    ProgramState::setComputerName(SystemInfo::computerName());

    // Function locks and sessions this computer left behind, then the database state.
    if (!GlownaBazaDanych().isOpen())
        return;
    // Without an open connection, all clean-up and state checks are skipped. Any SqlFailure from
    // them is shown and requests termination.
    try {
        // A copy of ours killed while the database was frozen: let it go before its lock
        // row goes (a failure leaves it to the next copy, which ends it as well).
        const QString kopia = PorzadkujPoPrzerwanejKopii(PolaczenieBlokad(), ProgramState::computerName());
        if (!kopia.isEmpty())
            qWarning("frozen database left by a copy not let go: %s", qPrintable(kopia));
        Blokady blokady(PolaczenieBlokad(), ProgramState::computerName(), false);
        blokady.wyczyscPozostalosci();
        // Tables of the earlier form that a killed copy left behind.
        UsunStareTabele(PolaczenieBlokad());
        ProgramState::setFlagaTriggera(blokady.flagaTriggera());
        sprawdzStanBazy();
    } catch (const SqlFailure &f) {
        Messages::error(f.text());
        ProgramState::zakonczProgram();
    }
}

void Startup::sprawdzStanBazy()
{
    QSqlQuery q = sqlRun(GlownaBazaDanych(), QStringLiteral(" SELECT Dostep, Wersja, Blokada FROM ADostep "));
    // Only the first row of ADostep is read. With no row, wersja stays empty and the wrong-version
    // message follows.
    const bool jest = q.next();
    const QString wersja = jest ? q.value(1).toString().trimmed() : QString();
    if (jest && q.value(2).toInt() == 1) {
        Messages::information(
            QStringLiteral("Baza danych została zablokowana\r\nSkontaktuj się z administratorem"));
        ProgramState::zakonczProgram();
    }
    // No return follows the lock message, so a locked database of the wrong version shows both
    // messages.
    if (wersja != QLatin1String("brym85")) {
        Messages::information(
            QStringLiteral("Nieprawidłowa wersja bazy danych\r\nSkontaktuj się z administratorem"));
        ProgramState::zakonczProgram();
    }
    // Characters 4 and 5 become major and minor, so "brym85" gives "8.5". A value shorter than six
    // characters gives an empty string.
    ProgramState::setWersjaBazy(wersja.size() >= 6 ? wersja.mid(4, 1) + QLatin1Char('.') + wersja.mid(5, 1)
                                                   : QString());
}

bool Startup::wymagaOknaLogowania() const
{
    return ProgramState::argument(1).isEmpty() || ProgramState::argument(2).isEmpty();
}

TfrmLogowanie *Startup::utworzOknoLogowania()
{
    // The window is created once, and later calls return the same object.
    if (!frmLogowanie)
        frmLogowanie = new TfrmLogowanie;
    return frmLogowanie;
}

bool Startup::zalogujAutomatycznie()
{
    TfrmLogowanie *okno = utworzOknoLogowania();
    if (!GlownaBazaDanych().isOpen())
        return false;
    // An unknown or non-numeric user leaves the fields empty: the OK action then tells the
    // user that the name or password is wrong before the program ends.
    bool liczba = false;
    // The argument is trimmed first, so " 12 " gives 12. Text such as "abc" sets liczba to false,
    // and no user is loaded.
    const int id = ProgramState::argument(2).trimmed().toInt(&liczba);
    try {
        if (liczba)
            okno->WczytajUzytkownika(id);
    } catch (const SqlFailure &f) {
        Messages::error(f.text());
        return false;
    }
    // bOkClick runs the OK action without showing the window. Success is judged by whether rights
    // were obtained.
    okno->bOkClick();
    return okno->prawa() != nullptr;
}

QWidget *Startup::utworzOkna()
{
    // Clearing the list lets a repeated call record only its own progress values.
    m_kroki.clear();
    auto informacja = std::make_unique<TInformForm>();
    informacja->UstawKomunikat(QStringLiteral("Przygotowanie programu i bazy danych"));
    informacja->ustawMaksimum(5);
    informacja->show();
    // repaint draws the window at once, before window creation keeps the event loop busy.
    informacja->repaint();

    // The help file path is set on the application before any resident window is created.
    qApp->setProperty("helpFile", TfrmHTMLHelp::plikPomocy());

    zarejestrujOknaRdzenia();
    for (const QStringList &grupa : ResidentWindows::grupy()) {
        for (const QString &klasa : grupa)
            ResidentWindows::utworz(klasa);
        informacja->krok();
        m_kroki << informacja->postep();
    }
    informacja->close();
    // A null result makes uruchom return 1.
    return ResidentWindows::okno(QStringLiteral("TfrmStanowiska"));
}

int Startup::uruchom(const std::function<int(QDialog *)> &showLogin, const std::function<void()> &afterInit)
{
    inicjalizuj();
    // afterInit runs even when inicjalizuj has already requested termination; the request is
    // checked only afterwards.
    if (afterInit)
        afterInit();
    if (wymagaOknaLogowania()) {
        TfrmLogowanie *okno = utworzOknoLogowania();
        // A terminate request ends the login window's loop before it shows.
        if (ProgramState::zakonczenieZadane() || showLogin(okno) != QDialog::Accepted)
            return 1;
    } else if (ProgramState::zakonczenieZadane() || !zalogujAutomatycznie()) {
        return 1;
    }
    // Checked again because the login itself may request termination.
    if (ProgramState::zakonczenieZadane())
        return 1;
    return utworzOkna() ? 0 : 1;
}

void Startup::zakoncz()
{
    // Windows are destroyed before the session, temporary table and connection they may use are
    // released.
    ResidentWindows::zniszczWszystkie();
    delete frmLogowanie;
    Sesja::wyloguj();
    UsunTabeleTymczasowa();
    delete MyIniFile;
    // Nulling the pointer keeps a later inicjalizuj from deleting the object a second time.
    MyIniFile = nullptr;
    zamknijPolaczenie();
}

} // namespace brym
