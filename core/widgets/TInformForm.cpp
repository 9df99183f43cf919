/*
 * A frameless dialog, centred on the screen when built, that shows one message line over a
 * progress bar. Callers set the maximum, then call krok once per finished step; the widgets come
 * from the generated form reached through ui.
 */
#include "core/widgets/TInformForm.h"

#include "ui_TInformForm.h"

#include "core/settings/LayoutPersistence.h"

TInformForm::TInformForm(QWidget *parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint), ui(this)
{
    ui->setupUi(this);
    // Set after setupUi so that bkHelp buttons in the form, which look for the nearest non-zero
    // HelpContext up their parent chain, resolve to this window's context.
    setProperty("HelpContext", kKontekstPomocy);
    brym::wysrodkujNaEkranie(this);
}

TInformForm::~TInformForm() = default;

void TInformForm::UstawKomunikat(const QString &tekst)
{
    ui->LabelTitle->setText(tekst);
    ui->LabelTitle->resize(360, ui->LabelTitle->height());
}

QString TInformForm::komunikat() const { return ui->LabelTitle->text(); }
// Advances one step; QProgressBar ignores a value above its maximum, so extra calls leave the bar
// full.
void TInformForm::krok() { ui->ProgressBar1->setValue(ui->ProgressBar1->value() + 1); }
int TInformForm::postep() const { return ui->ProgressBar1->value(); }
int TInformForm::maksimum() const { return ui->ProgressBar1->maximum(); }
void TInformForm::ustawMaksimum(int maksimum) { ui->ProgressBar1->setMaximum(maksimum); }
