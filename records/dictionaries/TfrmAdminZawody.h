#pragma once
// Occupations dictionary: the occupations of the classification in use (options, KZS) are
// listed, filtered, added, renamed and deleted while no employment uses them. The window
// keeps the list until a write has been committed; duplicates are looked for in the table,
// so a filtered list or another computer's additions hide nothing.

#include "core/settings/FormaOkna.h"
#include "records/shared/OknoSlownika.h"
#include "records/shared/UruchomOkno.h"

#include <QList>
#include <QObject>
#include <QString>
#include <optional>

namespace Ui { class TfrmAdminZawody; }

// One entry of the list: the occupation's key (Id) with its code and name.
class TZawody {
public:
    TZawody(int id, const QString &kod, const QString &nazwa) : Id(id), Kod(kod), Nazwa(nazwa) {}
    int Id;
    QString Kod;
    QString Nazwa;
};

namespace brym {

// The columns an occupation code gives its row. Seven-digit codes (KZS 0): Id is the code's
// value, the four group levels come from the key (the value, plus 1 000 000 when the code
// begins with "0") divided by 1 000 000, 100 000, 10 000 and 100. Six-digit codes (KZS 1, 2):
// Id is the key and the parent is the key of the code's first four digits (for codes not
// beginning with "0" that is the key divided by 100).
struct KluczZawodu {
    int id = 0;
    QList<int> poziomy;   // KZS 0 only
    int rodzic = 0;       // KZS 1 and 2 only
    bool operator==(const KluczZawodu &) const = default;
};
// Nothing when the code is not exactly 7 (KZS 0) or 6 (KZS 1, 2) decimal digits.
std::optional<KluczZawodu> kluczZawodu(int kzs, const QString &kod);
// The key of a code of any length: its value, plus 1 000 000 when it begins with "0".
int kluczKodu(const QString &kod);

} // namespace brym

class TfrmAdminZawody : public brym::OknoSlownika {
    Q_OBJECT
public:
    static constexpr int kKontekstPomocy = 34000;

    explicit TfrmAdminZawody(QWidget *parent = nullptr);
    ~TfrmAdminZawody() override;

    // Prepares the window for the environment and shows it modally (uruchom); a close by
    // "Zamknij" empties the code field.
    void WykonajForm(const brym::SrodowiskoSlownikow &srodowisko, const brym::UruchomOkno &uruchom);
    // The preparation alone: the environment and the user's right.
    void przygotuj(const brym::SrodowiskoSlownikow &srodowisko);
    // Showing: the labels and the list (tests call it in place of a show).
    void FormShow();
    // (Re)loads the list, with the filter when its box is checked. Throws brym::SqlFailure.
    void WczytajZawody();

    // Handlers.
    void cbFiltrClick();
    void bPokazClick();
    void lbDostZawodyClick();
    void bDodajClick();
    void bModyfikujClick();
    void bUsunClick();

    // The entry of a list row, or null.
    const TZawody *zawod(int wiersz) const;
    // The table of the classification in use.
    QString tabela() const;


protected:
    void showEvent(QShowEvent *event) override;

private:
    brym::FormaOkna<TfrmAdminZawody, Ui::TfrmAdminZawody> ui;
    void dodajWpis(const TZawody &z);
    void pokaz(int wiersz);
    // The condition that limits a statement to occupations (level 4 in the six-digit tables).
    QString tylkoZawody() const;
    // The key of a row of the table with that column value, or nothing.
    std::optional<int> wiersz(const QString &kolumna, const QString &wartosc) const;

    brym::SrodowiskoSlownikow m_srodowisko;
};

extern TfrmAdminZawody *frmAdminZawody;
