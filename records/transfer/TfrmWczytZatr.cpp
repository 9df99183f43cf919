/*
 * Runs the employment import from a text file or an .xls workbook inside one database transaction.
 * WykonajForm opens the transaction through przygotuj, runs the dialog modally and passes the
 * result to zakoncz. zakoncz commits only when the dialog was accepted with bOk still enabled, and
 * rolls back otherwise. bbImportClick checks the settings, asks for confirmation, converts a
 * workbook into lines in memory and hands the stream to importuj. importuj runs ImportZatrudn with
 * this window as its observer and writes refused lines to the error listing; each failure inside
 * it disables bOk.
 */
#include "records/transfer/TfrmWczytZatr.h"

#include "ui_TfrmWczytZatr.h"

#include "core/formats/FormatyProgramu.h"
#include "core/connection/GlownaBazaDanych.h"
#include "core/settings/OpcjeModulu.h"
#include "core/settings/Openers.h"
#include "core/structure/TfrmProgres.h"
#include "platform/BgrColor.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"
#include "records/transfer/PlikiRobocze.h"
#include "records/transfer/KonwersjaXls.h"
#include "records/transfer/SkoroszytXls.h"
#include "records/persons/SrodowiskoOsob.h"

#include <QApplication>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QFileInfo>
#include <QSqlError>

using namespace brym;

TfrmWczytZatr *frmWczytZatr = nullptr;

namespace {

const QString kNumerWiersza = QStringLiteral("Numer rozpatrywanego wiersza : ");

void ustawKolor(QLabel *etykieta, const QColor &kolor)
{
    QPalette p = etykieta->palette();
    p.setColor(QPalette::WindowText, kolor);
    etykieta->setPalette(p);
}

QColor kolorTekstuOkna() { return QApplication::palette().color(QPalette::WindowText); }

} // namespace

TfrmWczytZatr::TfrmWczytZatr(QWidget *parent) : QDialog(parent), ui(this, &frmWczytZatr)
{
    // Its copy of the shared connection goes before the connection is switched or removed.
    przyZamykaniuPolaczenia(this, [this] { m_db = QSqlDatabase(); });
    ui->setupUi(this);
    setProperty("HelpContext", kKontekstPomocy);
    ui->rgTypOper->setItemIndex(0);
    connect(ui->bWybierzPlik, &QPushButton::clicked, this, guarded(this, &TfrmWczytZatr::bWybierzPlikClick));
    connect(ui->bAnuluj, &QPushButton::clicked, this, guarded(this, &TfrmWczytZatr::bAnulujClick));
    connect(ui->bbImport, &QPushButton::clicked, this, guarded(this, &TfrmWczytZatr::bbImportClick));
    connect(ui->bOk, &QPushButton::clicked, this, guarded(this, &TfrmWczytZatr::bOkClick));
    // "Importuj" is offered once there is a file to import (and until the import started).
    connect(ui->ePlik, &QLineEdit::textChanged, this, [this](const QString &plik) {
        if (ui->bWybierzPlik->isEnabled())
            ui->bbImport->setEnabled(!plik.trimmed().isEmpty());
    });
    if (!frmWczytZatr)
        frmWczytZatr = this;
    ui.pamietajUklad();
}

TfrmWczytZatr::~TfrmWczytZatr() = default;

UstawieniaImportu TfrmWczytZatr::ustawienia(bool komplet)
{
    // Rebuilt from the person windows' environment at each call, so it reflects that environment
    // at the moment of the call.
    const SrodowiskoOsob &e = srodowiskoOsob();
    UstawieniaImportu u;
    u.db = e.db;
    u.uklad.identPracow = e.identPracow;
    u.uklad.unikPracow = e.unikPracow;
    u.uklad.operacyjni = e.operacyjni;
    u.uklad.formatDaty = FormatyProgramu::shortDateFormat();
    u.komplet = komplet;
    u.dataOdniesienia = e.dataOdniesienia;
    u.uzytkownik = e.uzytkownik;
    u.aOsobWysw = e.aOsobWysw;
    u.kzs = brym::opcjeModulu().KZS;
    // The tree is a local copy captured by value, so dostepDoElem answers from the tree as it
    // stood when the settings were built. It searches the node ids one by one.
    const QList<WezelStruktury> drzewo = e.drzewo;
    u.dostepDoElem = [drzewo](int id) {
        for (const WezelStruktury &w : drzewo)
            if (w.id == id)
                return true;
        return false;
    };
    return u;
}

bool TfrmWczytZatr::przygotuj()
{
    ui->bWybierzPlik->setEnabled(true);
    // Restores the buttons and labels that an import changes, before the transaction opens.
    ui->bbImport->setEnabled(!ui->ePlik->text().trimmed().isEmpty());
    ui->bOk->setEnabled(true);
    ui->lbZatr->setText(kNumerWiersza);
    ustawKolor(ui->lbZatr, kolorTekstuOkna());
    ui->eNrWr->clear();
    ui->eNrWr->show();
    m_db = srodowiskoOsob().db;
    // A failed start shows the database error, and WykonajForm then never opens the dialog.
    if (!m_db.transaction()) {
        Messages::error(SqlFailure(m_db.lastError(), QString()).text());
        return false;
    }
    return true;
}

void TfrmWczytZatr::WykonajForm()
{
    if (!przygotuj())
        return;
    zakoncz(exec());
}

void TfrmWczytZatr::zakoncz(int wynik)
{
    if (!hasOpenTransaction(m_db))
        return;
    if (wynik == QDialog::Accepted && ui->bOk->isEnabled()) {
        if (m_db.commit())
            return;
        // The error text is taken before the rollback, so the rollback's own outcome cannot
        // replace it.
        const QString blad = SqlFailure(m_db.lastError(), QString()).text();
        m_db.rollback();
        Messages::error(blad);
        return;
    }
    m_db.rollback();
}

void TfrmWczytZatr::bWybierzPlikClick()
{
    const QString plik = Dialogs::openFileName(this, QString(), QString(),
        QStringLiteral("zbiory tekstowe (*.txt);;zbiory Excel (*.xls);;wszystkie pliki (*)"));
    if (!plik.isEmpty())
        ui->ePlik->setText(plik);
}

void TfrmWczytZatr::bAnulujClick()
{
    // Confirmation is asked only while bOk is enabled. Once an import has failed, cancelling just
    // closes the dialog and zakoncz rolls back.
    if (ui->bOk->isEnabled()
        && Messages::question(QStringLiteral("Czy anulować import danych do bazy?"), QStringLiteral("Anulować?"))
               != Answer::Yes)
        return;
    reject();
}

void TfrmWczytZatr::bOkClick()
{
    if (ui->bOk->isEnabled())
        accept();
}

void TfrmWczytZatr::bbImportClick()
{
    const QString plik = ui->ePlik->text().trimmed();
    if (plik.isEmpty())
        return;
    // Item 1 of rgTypOper is the supplementary import; any other index, including the default 0,
    // means complete data.
    const bool komplet = ui->rgTypOper->itemIndex() != 1;
    // The import is refused before any question when the persons' identifier is not among the
    // identifiers in use.
    if (!ustawienia(komplet).uklad.identyfikatorWUzyciu()) {
        Messages::warning(QStringLiteral("Proszę wskazać numer jednoznacznie identyfikujący pracownika!"));
        return;
    }
    const Answer odpowiedz = komplet
        ? Messages::question(QStringLiteral("Uwaga!\nOsoby niezawarte lub nieprzypisane do stanowisk we wczytywanym pliku\n"
                                            "zostaną zwolnione ze stanowisk z datą odniesienia\n\n"
                                            "Wczytywane dane zawierają komplet informacji o aktualnym stanie zatrudnienia ???"),
                             QStringLiteral("Import danych osobowych - dane kompletne ???"))
        : Messages::question(QStringLiteral("Wczytywane dane zawierają informacje uzupełniające o aktualnym stanie zatrudnienia ???"),
                             QStringLiteral("Import danych osobowych - dane uzupełniające ???"));
    if (odpowiedz != Answer::Yes)
        return;
    // Both buttons are disabled for the run. With bWybierzPlik disabled, the ePlik handler no
    // longer re-enables bbImport.
    ui->bbImport->setEnabled(false);
    ui->bWybierzPlik->setEnabled(false);

    // A file that only looks like a workbook, such as an .xlsx or an .xls name without the
    // signature, is not converted. It gets the structure warning, and both buttons are enabled
    // again.
    if (jestSkoroszytem(plik) || wygladaNaSkoroszyt(plik)) {
        std::optional<QStringList> linie;
        if (jestSkoroszytem(plik))
            linie = konwertujSkoroszyt(plik, ustawienia(komplet).uklad);
        if (!linie) {
            Messages::warning(QStringLiteral("Błędna struktura pliku z danymi"));
            ui->bbImport->setEnabled(true);
            ui->bWybierzPlik->setEnabled(true);
            return;
        }
        // The workbook's lines never reach a file: they hold every name and PESEL. The mark
        // at the start says they are UTF-8.
        QBuffer wejscie;
        wejscie.setData("\xEF\xBB\xBF" + (linie->join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8());
        wejscie.open(QIODevice::ReadOnly);
        importuj(wejscie);
        return;
    }
    QFile wejscie(plik);
    if (!wejscie.open(QIODevice::ReadOnly)) {
        Messages::warning(QStringLiteral("Błąd dostępu do pliku"));
        return;
    }
    importuj(wejscie);
}

// The workbook converted by the conversion program, its progress shown as it comes: the
// progress window when the program has one, the row in eNrWr, and the window kept drawn.
std::optional<QStringList> TfrmWczytZatr::konwertujSkoroszyt(const QString &plik, const UkladPliku &uklad)
{
    const QString tytul = QStringLiteral("Import danych osobowych");
    const auto postep = [&](int wiersz, int wierszy) {
        if (frmProgres) {
            // The progress window is reopened when another task holds it or its maximum differs.
            // It is then stepped one Krok at a time up to the current row.
            if (frmProgres->tytul() != tytul || frmProgres->maksimum() != wierszy)
                frmProgres->Pokaz(tytul, wierszy);
            while (frmProgres->pozycja() < wiersz)
                frmProgres->Krok();
        }
        ui->eNrWr->setText(QString::number(wiersz));
        // Events are processed without user input, so the window redraws but no click reaches it
        // during the conversion.
        if (isVisible())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    std::optional<QStringList> linie = KonwertujXlsOsobno(plik, uklad, postep);
    // The progress window is closed only while it still carries this conversion's title, which
    // leaves another task's progress alone.
    if (frmProgres && frmProgres->tytul() == tytul)
        frmProgres->Zamknij();
    ui->eNrWr->clear();
    return linie;
}

void TfrmWczytZatr::importuj(QIODevice &wejscie)
{
    const QString sciezkaBledow = plikRoboczy(QString::fromLatin1(kPlikBledow));
    QFile bledy(sciezkaBledow);
    // The listing is truncated at each import, so it holds only the lines refused in this run.
    if (!bledy.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ui->bOk->setEnabled(false);
        Messages::warning(QStringLiteral("Błąd dostępu do pliku"));
        return;
    }
    ImportZatrudn import(ustawienia(ui->rgTypOper->itemIndex() != 1));
    import.ustawObserwatora(this);
    bool przyjety = false;
    try {
        // A true result means the file was accepted. The changes stay in the open transaction
        // until accepting with bOk commits them through zakoncz.
        przyjety = import.ImportujPlik(wejscie, bledy);
    } catch (...) {
        // Nothing of an interrupted run may be committed.
        bledy.close();
        pokazBlad();
        throw;
    }
    bledy.close();
    if (przyjety) {
        ui->lbZatr->setText(QStringLiteral("Dane wczytano poprawnie !!!"));
        ui->eNrWr->setText(QStringLiteral("KONIEC"));
        return;
    }
    ui->bOk->setEnabled(false);
    // An empty file and a lost connection are reported with the import's own text. Only refused
    // lines lead to the offer to view the listing.
    switch (import.przerwanie()) {
    case ImportZatrudn::Przerwanie::PustyPlik:
        Messages::warning(import.tekstPrzerwania());
        pokazBlad();
        return;
    case ImportZatrudn::Przerwanie::UtrataPolaczenia:
        Messages::error(import.tekstPrzerwania());
        pokazBlad();
        return;
    case ImportZatrudn::Przerwanie::Brak:
        break;
    }
    // The listing opens through the registered opener, with its absolute path as the single
    // argument.
    if (Messages::question(QStringLiteral("Błędne wiersze zostały zapisane do pliku : ")
                               + QFileInfo(sciezkaBledow).absoluteFilePath()
                               + QStringLiteral("\rŻadne dane z pliku tekstowego nie zostały wczytane do bazy danych !!!"
                                                "\rPokazać zawartość pliku z błędami ?"),
                           QStringLiteral("Import danych osobowych"))
        == Answer::Yes)
        Openers::open(opener::kListaBledow, this, {QFileInfo(sciezkaBledow).absoluteFilePath()});
    pokazBlad();
}

void TfrmWczytZatr::pokazBlad()
{
    ui->bOk->setEnabled(false);
    ui->lbZatr->setText(QStringLiteral("Nie wczytano danych !!!"));
    // With bOk disabled here, zakoncz rolls back whatever the import wrote.
    ustawKolor(ui->lbZatr, colorFromBgr(0x0000FF));
    ui->eNrWr->show();
    ui->eNrWr->setText(QStringLiteral("BŁĄD"));
}

void TfrmWczytZatr::analizaWstepna()
{
    ui->lbZatr->setText(QStringLiteral("Wstępna analiza poprawności danych !!! "));
    ustawKolor(ui->lbZatr, kolorTekstuOkna());
    ui->eNrWr->hide();
    // bOk is enabled again at the start of the analysis, so only a later failure disables it.
    ui->bOk->setEnabled(true);
}

void TfrmWczytZatr::czytanieWierszy()
{
    ui->eNrWr->show();
    ui->lbZatr->setText(kNumerWiersza);
}

void TfrmWczytZatr::wiersz(int n)
{
    ui->eNrWr->setText(QString::number(n));
    // Events are processed only on every 200th line (for example 200 and 400), which keeps the
    // window drawn without slowing each line.
    if (n % 200 == 0 && isVisible())
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfrmWczytZatr::modyfikacja(const QString &etykieta, const QString &kod)
{
    ui->lbZatr->setText(etykieta);
    ui->eNrWr->setText(kod);
}

void TfrmWczytZatr::bladOdczytu(int n)
{
    // A read error disables bOk, so the transaction is rolled back when the dialog closes.
    ui->bOk->setEnabled(false);
    Messages::warning(QStringLiteral("Błąd odczytu z pliku w wierszu nr :") + QString::number(n));
}
