#pragma once
// Attachments of one owner (a work station: owner kind 0): the list of its attachments,
// with adding and modifying through the detail dialog, deleting, and the attachment report
// behind "Podgląd" and "Drukuj". The list is read again whenever the window is shown and
// after each change.

#include "core/settings/FormaOkna.h"
#include "records/shared/OknoSlownika.h"
#include "records/shared/UruchomOkno.h"
#include "records/attachments/TZalacznik.h"

#include <QDialog>
#include <QList>
#include <optional>

namespace Ui { class TfrmZalaczniki; }

class TfrmZalaczniki : public QDialog {
    Q_OBJECT
public:
    static constexpr int kKontekstPomocy = 24000;

    explicit TfrmZalaczniki(QWidget *parent = nullptr);
    ~TfrmZalaczniki() override;

    // Opens the window modally (uruchom) for the owner; nazwaStanowiska is the short name of
    // the station selected in the main window.
    void WykonajForm(const brym::SrodowiskoSlownikow &srodowisko, int idTyp, int typ,
                     const QString &nazwaStanowiska, const brym::UruchomOkno &uruchom);
    // The preparation alone: owner, caption, rights and the footer.
    void przygotuj(const brym::SrodowiskoSlownikow &srodowisko, int idTyp, int typ,
                   const QString &nazwaStanowiska);
    // (Re)reads the owner's attachments into the list; the current row stays on the same
    // attachment when it is still there. Throws brym::SqlFailure.
    void otworzListe();

    // Handlers.
    void bDodajClick();
    void bModyfikujClick();
    void bUsunClick();
    void bPodgladClick();
    void bWydrukClick();

    // The attachments listed, in the list's order, and the one under the cursor.
    const QList<TZalacznik> &zalaczniki() const { return m_wiersze; }
    std::optional<TZalacznik> biezacy() const;
    void ustawBiezacy(int wiersz);

    // Runs the detail dialog (the program's: exec).
    brym::UruchomOkno uruchomSzczegoly = brym::uruchomModalnie;


protected:
    void showEvent(QShowEvent *event) override;

private:
    brym::FormaOkna<TfrmZalaczniki, Ui::TfrmZalaczniki> ui;
    void edytuj(TZalacznik zalacznik);
    void raport(int tryb);
    void ustawPrzyciskiRaportu();

    brym::SrodowiskoSlownikow m_srodowisko;
    int m_idTyp = 0;
    int m_typ = 0;
    QList<TZalacznik> m_wiersze;
};

extern TfrmZalaczniki *frmZalaczniki;
