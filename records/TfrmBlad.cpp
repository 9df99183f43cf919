/*
 * Shows a text file, the error listing, in a dialog, either modally (PokazPlik) or only loaded
 * (wczytaj) for a caller that runs the dialog itself. The first instance built becomes the global
 * frmBlad and clears it when destroyed. The window's sizes are restored on construction and saved
 * on destruction.
 */
#include "records/TfrmBlad.h"

#include "ui_TfrmBlad.h"

#include "core/LayoutPersistence.h"
#include "platform/Guard.h"
#include "records/PlikiRobocze.h"

#include <QFile>
#include <QFileInfo>

using namespace brym;

TfrmBlad *frmBlad = nullptr;

namespace {
constexpr int kKontekstPomocy = 33000;
}

TfrmBlad::TfrmBlad(QWidget *parent) : QDialog(parent), ui(new Ui::TfrmBlad)
{
    ui->setupUi(this);
    setProperty("HelpContext", kKontekstPomocy);
    connect(ui->bOK, &QPushButton::clicked, this, brym::guarded(this, &QDialog::accept));
    // Only the first instance takes the global pointer; a later one leaves it as it is.
    if (!frmBlad)
        frmBlad = this;
    OdtworzRozmiary(this);
}

TfrmBlad::~TfrmBlad()
{
    ZapiszRozmiary(this);
    if (frmBlad == this)
        frmBlad = nullptr;
    delete ui;
}

void TfrmBlad::wczytaj(const QString &nazwaPliku)
{
    QFile plik(nazwaPliku);
    QString tekst;
    if (plik.open(QIODevice::ReadOnly))
        tekst = tekstPlikuDanych(plik.readAll());
    // Windows line ends become single newlines, so each line break counts once in the text.
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    ui->REBlad->setPlainText(tekst);
    // The absolute path is shown even when the file could not be opened.
    ui->StatusBar1->showMessage(QFileInfo(nazwaPliku).absoluteFilePath());
}

void TfrmBlad::PokazPlik(const QString &nazwaPliku)
{
    wczytaj(nazwaPliku);
    exec();
}
