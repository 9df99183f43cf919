#pragma once
// Import of personal and employment data: the file (text, or a workbook converted first)
// is brought into the database by ImportZatrudn inside one transaction that lasts as long
// as the window is shown. OK commits it and is possible only when every line was accepted;
// any refusal or error disables OK for good, so the transaction can only be rolled back.

#include "core/settings/FormaOkna.h"
#include "records/transfer/ImportZatrudn.h"

#include <QDialog>
#include <QSqlDatabase>
#include <optional>

namespace Ui { class TfrmWczytZatr; }

class TfrmWczytZatr : public QDialog, private brym::ObserwatorImportu {
    Q_OBJECT
public:
    static constexpr int kKontekstPomocy = 22000;

    explicit TfrmWczytZatr(QWidget *parent = nullptr);
    ~TfrmWczytZatr() override;

    // Prepares the window and its transaction, shows it modally, then commits (OK) or rolls
    // back (otherwise).
    void WykonajForm();
    // The preparation: buttons enabled, progress texts reset, a transaction started on
    // the environment's connection. False (and told) when the transaction cannot start.
    bool przygotuj();
    // The end of a showing with the dialog's result: commit only after OK with OK enabled;
    // a failed commit is rolled back and shown.
    void zakoncz(int wynik);

    // Handlers.
    void bWybierzPlikClick();
    void bAnulujClick();
    void bbImportClick();
    void bOkClick();

    // The import's settings from the environment of the person windows and the options.
    static brym::UstawieniaImportu ustawienia(bool komplet);


private:
    brym::FormaOkna<TfrmWczytZatr, Ui::TfrmWczytZatr> ui;
    void analizaWstepna() override;
    void czytanieWierszy() override;
    void wiersz(int n) override;
    void modyfikacja(const QString &etykieta, const QString &kod) override;
    void bladOdczytu(int n) override;
    void importuj(QIODevice &wejscie);
    std::optional<QStringList> konwertujSkoroszyt(const QString &plik, const brym::UkladPliku &uklad);
    void pokazBlad();

    QSqlDatabase m_db;
};

extern TfrmWczytZatr *frmWczytZatr;
