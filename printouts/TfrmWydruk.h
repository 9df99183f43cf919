#pragma once
// The print menu of the main window: one button per printout window (each created on first
// use and kept), and the occupational-safety group routines the printouts share.

#include "core/settings/FormaOkna.h"
#include "printouts/pipeline/GrupyBHP.h"

#include <QDialog>
#include <QSqlDatabase>
#include <functional>
#include <memory>

namespace Ui { class TfrmWydruk; }
class TfrmWydrStan;

class TfrmWydruk : public QDialog {
    Q_OBJECT
public:
    static constexpr int kKontekstPomocy = 40000;
    // Names under which the later printout windows are opened (an information box until
    // they are there).
    static const QString kWydrPrac;
    static const QString kWydrWykPrac;
    static const QString kAnalizaKoszt;

    explicit TfrmWydruk(QWidget *parent = nullptr);
    ~TfrmWydruk() override;

    // Runs a printout window modally (tests replace it).
    static std::function<int(QDialog *)> uruchom;

    void FormActivate();
    void bStanowClick();
    void bPracowClick();
    void bWykazPracowClick();
    void bAnalizaClick();
    void bOKClick();

    // The table of the groups that have subgroups in tree order (dropped first when one is
    // there); its name. Throws SqlFailure.
    QString UtworzTabeleGrupBHP(const QSqlDatabase &db);
    void UsunTabeleGrupBHP();
    QString nazwaTabeliGrupBHP() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    brym::FormaOkna<TfrmWydruk, Ui::TfrmWydruk> m_ui;
    std::unique_ptr<brym::TabelaKolejnosci> m_tabelaGrup;
};

extern TfrmWydruk *frmWydruk;

namespace brym {
// Registers the print menu under its opener name (the main window's print button).
void zarejestrujMenuWydrukow();
}
