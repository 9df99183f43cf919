#pragma once
// The two date dialogs of the administrative operations: the reference date on which the
// main window shows the structure and the staff (TfrmStanBazy), and the date that reports
// print (TfrmDataWydr). Both read and write the dates the session keeps.

#include "core/settings/FormaOkna.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TfrmStanBazy;
class TfrmDataWydr;
} // namespace Ui

class TfrmStanBazy : public QDialog {
    Q_OBJECT
public:
    static constexpr int kKontekstPomocy = 52000;
    static const QString kDataPozniejsza;

    explicit TfrmStanBazy(QWidget *parent = nullptr);
    ~TfrmStanBazy() override;

    // The picker shows the reference date in the program's short date format.
    void Przygotuj();
    // Leaving the picker: false (with the message, focus back) for a date after today.
    bool dtDataExit();
    // OK: the date is checked again (Enter takes OK without leaving the picker); a new day
    // becomes the reference date, shown by the main window, and marks the change.
    void bOKClick();
    // Set by OK when the reference date changed.
    bool zmieniono() const { return m_zmieniono; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    brym::FormaOkna<TfrmStanBazy, Ui::TfrmStanBazy> m_ui;
    bool m_zmieniono = false;
    bool m_sprawdzam = false;
};

class TfrmDataWydr : public QDialog {
    Q_OBJECT
public:
    static constexpr int kKontekstPomocy = 55000;

    explicit TfrmDataWydr(QWidget *parent = nullptr);
    ~TfrmDataWydr() override;

    // The picker shows the print date.
    void Przygotuj();
    // OK: any date becomes the print date.
    void bOKClick();

private:
    brym::FormaOkna<TfrmDataWydr, Ui::TfrmDataWydr> m_ui;
};
