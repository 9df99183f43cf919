#pragma once
// Dialog of one structure element or work station: the structure editor fills it from a
// TStrukt (or clears it for a new element), shows it, and on OK copies the fields back.
// The dialog never writes to the database; it reads the stations a station may continue.

#include "core/settings/FormaOkna.h"

#include <QDialog>
#include <memory>

class TStrukt;
namespace Ui { class TfrmStrukt; }

class TfrmStrukt : public QDialog {
    Q_OBJECT
public:
    static constexpr int kKontekstPomocy = 21200;
    static constexpr int kKolorZakladek = 0xD0EEF4; // RGB F4EED0 in BGR order
    static constexpr int kDlugoscPlikuLogo = 32;     // OStrukt.PlikLogo
    static const QString kBrakKontynuacji;          // "Bez kontynuacji"
    static constexpr const char *kNiedozwolonyKod =
        "Kod elementu struktury nie może zawierać znaków \",\" i \"|\" ani znaków sterujących";

    explicit TfrmStrukt(QWidget *parent = nullptr);
    ~TfrmStrukt() override;

    // Whether the logged-in user may only look at the structure (AZAKL 1).
    static bool tylkoPodglad();

    // Fills the dialog from the element (nullptr: a new element) of the type (0 element,
    // 1 work station). False when the station continues a station missing from the
    // continuation list: the user has been told and the dialog must not be shown.
    // Throws brym::SqlFailure (the continuation list).
    bool WczytajElement(TStrukt *element, int typ);
    // The prepare step: the first tab, the view-only state of the user.
    void Przygotuj();
    // Prepares and shows modally; true on OK.
    bool WykonajForm();
    // Copies the dialog into the element (and its station for type 1). The date has been
    // checked by bOkClick.
    void ZapiszElement(TStrukt *element, int typ);

    // Handlers.
    void FormShow();
    // True when the dialog may close with OK.
    bool bOkClick();
    void eDataUtwClick();
    void bZnakFirmClick();
    void pgStruktDrawTab();

    // The logo file name kept between filling and copying back.
    QString plikLogo() const { return m_plikLogo; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void wczytajKontynuacje();
    // Loads the logo file into imLogo fitted in its box; false when it cannot be read.
    bool pokazLogo(const QString &sciezka, int szerokoscMax);
    void wyczyscLogo();
    static QString folderLogo();

    brym::FormaOkna<TfrmStrukt, Ui::TfrmStrukt> m_ui;
    QString m_plikLogo;
};

extern TfrmStrukt *frmStrukt;
