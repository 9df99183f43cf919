#pragma once
// The list of a person's assignments to work stations, each under the path of its structure.

#include "core/settings/FormaOkna.h"

#include <QDialog>
#include <QSqlDatabase>

namespace Ui { class TfrmPrzypPrac; }

class TfrmPrzypPrac : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPrzypPrac(QWidget *parent = nullptr);
    ~TfrmPrzypPrac() override;

    // Fills the memo for the person (errors are shown).
    void wypelnij(const QSqlDatabase &db, int idOsoby);
    QString tekst() const;

private:
    brym::FormaOkna<TfrmPrzypPrac, Ui::TfrmPrzypPrac> ui;
};
