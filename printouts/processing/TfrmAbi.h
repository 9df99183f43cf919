#pragma once
// The report on the processing of personal data: the persons (all, or those employed on
// the reference date) with their identifiers and who entered and last changed their data
// when; listed in the window and printed as a landscape report.

#include "core/settings/FormaOkna.h"
#include "printouts/pipeline/RaportModulu.h"
#include "printouts/dataset/RpSqlDataSet.h"

#include <QDialog>
#include <memory>

namespace Ui { class TfrmAbi; }
class QStandardItemModel;

namespace brym {

class ZapytaniaWydruku;

class TfrmRpDaneABI : public TRpRaportModulu {
    Q_OBJECT
public:
    explicit TfrmRpDaneABI(QObject *owner = nullptr);

    TRpChildBand *RpBandTytul;  // the title
    TRpLabel *lTytul;
    TRpBand *ChildBand1;        // column heads, on every page
    TRpBand *RpBand1;           // one line per person
    // Texts of a person's line from the list's current row.
    void UstawZrodlo(RpDataSet *osoby);

private:
    RpDataSet *m_osoby = nullptr;
    QList<TRpLabel *> m_kolumny;
};

} // namespace brym

class TfrmAbi : public QDialog {
    Q_OBJECT
public:
    static constexpr int kKontekstPomocy = 59500;

    explicit TfrmAbi(QWidget *parent = nullptr);
    ~TfrmAbi() override;

    // Fills the list for the radio group's choice and shows the window modally.
    void Pokaz();
    // Fills the list for the radio group's choice (also on a choice in the group).
    void rgWyborClick();
    // "Drukuj" (1) and "Podgląd" (2): the report of the list.
    void Drukuj(int tryb);
    // The title of the report for the current choice.
    QString tytul() const;

    brym::RpDataSet *osoby() const { return m_osoby; }
    brym::TfrmRpDaneABI &raport();
    QStandardItemModel *model() const { return m_model; }


protected:
    void closeEvent(QCloseEvent *event) override;

private:
    // The report forgets the list, then the list's query goes.
    void zamknijListe();

    brym::FormaOkna<TfrmAbi, Ui::TfrmAbi> ui;
    QStandardItemModel *m_model;
    brym::RpSqlDataSet *m_osoby = nullptr;
    std::unique_ptr<brym::TfrmRpDaneABI> m_raport;
    // The list's query, opened through the printouts' opener: the rows are both the window's
    // list and the report's source, so it lives from one choice to the next, not for one run.
    // Declared after the report, so that it goes while the report it was given still exists.
    std::unique_ptr<brym::ZapytaniaWydruku> m_zapytania;
};

extern TfrmAbi *frmAbi;
