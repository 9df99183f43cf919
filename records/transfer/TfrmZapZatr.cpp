/*
 * Dialog that exports the employed persons of the person windows' environment to a text file. The
 * click handler gathers settings from the environment and module options and runs Zapis with a
 * progress callback that updates the counter. It writes the lines only when no person was refused,
 * and shows refusals and write errors as warnings. przygotuj runs before each showing so the
 * progress stays hidden until an export starts.
 */
#include "records/transfer/TfrmZapZatr.h"

#include "ui_TfrmZapZatr.h"

#include "core/formats/FormatyProgramu.h"
#include "core/settings/OpcjeModulu.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "records/persons/SrodowiskoOsob.h"

#include <QApplication>
#include <QFileInfo>

using namespace brym;

TfrmZapZatr *frmZapZatr = nullptr;

TfrmZapZatr::TfrmZapZatr(QWidget *parent) : QDialog(parent), ui(this, &frmZapZatr)
{
    ui->setupUi(this);
    setProperty("HelpContext", kKontekstPomocy);
    connect(ui->bEksport, &QPushButton::clicked, this, guarded(this, &TfrmZapZatr::bEksportClick));
    connect(ui->bZamknij, &QPushButton::clicked, this, guarded(this, &QDialog::reject));
    // Only the first constructed window becomes the global instance; later ones leave it
    // unchanged.
    if (!frmZapZatr)
        frmZapZatr = this;
    ui.pamietajUklad();
}

TfrmZapZatr::~TfrmZapZatr() = default;

UstawieniaEksportu TfrmZapZatr::ustawienia()
{
    const SrodowiskoOsob &e = srodowiskoOsob();
    UstawieniaEksportu u;
    u.db = e.db;
    u.uklad.identPracow = e.identPracow;
    u.uklad.unikPracow = e.unikPracow;
    u.uklad.operacyjni = e.operacyjni;
    u.uklad.formatDaty = FormatyProgramu::shortDateFormat();
    u.aOsobWysw = e.aOsobWysw;
    u.kzs = brym::opcjeModulu().KZS;
    // The tree is copied into the lambda so the visibility test stays valid after this function
    // returns; each call scans it linearly for the id.
    const QList<WezelStruktury> drzewo = e.drzewo;
    u.stanowiskoWidoczne = [drzewo](int id) {
        for (const WezelStruktury &w : drzewo)
            if (w.id == id)
                return true;
        return false;
    };
    return u;
}

void TfrmZapZatr::przygotuj()
{
    ui->lbZatr->hide();
    ui->eNrWr->hide();
}

void TfrmZapZatr::WykonajForm()
{
    przygotuj();
    exec();
}

void TfrmZapZatr::bEksportClick()
{
    ui->lbZatr->setText(QStringLiteral("Numer zapisywanego zatrudnionego :  "));
    // After an earlier export the label showed the result text, so the caption and the default
    // text colour are set again before the next run.
    QPalette p = ui->lbZatr->palette();
    p.setColor(QPalette::WindowText, QApplication::palette().color(QPalette::WindowText));
    ui->lbZatr->setPalette(p);
    QString plik = Dialogs::saveFileName(this, QString(), QStringLiteral("DaneOsob.txt"),
                                         QStringLiteral("Dane osobowe (*.txt)"));
    if (plik.isEmpty())
        return;
    // A name without an extension gets one, e.g. "dane" becomes "dane.txt".
    if (QFileInfo(plik).suffix().isEmpty())
        plik += QStringLiteral(".txt");

    ui->lbZatr->show();
    ui->eNrWr->show();
    const EksportZatrudnionych eksport = Zapis(ustawienia(), [this](int n) {
        ui->eNrWr->setText(QString::number(n));
        // Every 200th person the window is repainted without taking user input, so no click
        // reaches the dialog during the export.
        if (n % 200 == 0 && isVisible())
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    });
    if (!eksport.odrzuceni.isEmpty()) {
        Messages::warning(QStringLiteral("Dane tych osób nie mieszczą się w formacie pliku (przecinek, znak \"|\", "
                                         "znak spoza strony kodowej 1250 lub więcej niż 16 kodów stanowiska);"
                                         " nie zapisano pliku:\n")
                          + eksport.odrzuceni.join(QLatin1Char('\n')));
        // Nothing has been written yet, so only the counter is cleared.
        ui->eNrWr->clear();
        return;
    }
    if (!zapiszLinie(plik, eksport.linie)) {
        Messages::warning(QStringLiteral("Błąd dostępu do pliku"));
        return;
    }
    ui->lbZatr->setText(QStringLiteral("Dane zapisano poprawnie !!!"));
    ui->eNrWr->setText(QStringLiteral("KONIEC"));
}
