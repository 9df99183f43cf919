#pragma once
// The module's own preview window "Podgląd raportu": paging, zoom, printing, printer set-up
// and export to PDF; where the document's type has a circulation, the export can record the
// file as a new document of it ("Inicjuj") or the user's step of it as done ("Aktualizuj").
// One resident instance shows the printouts' reports; TRpMyPreviewInterface makes more for
// the report engine, each deleted when closed.

#include "core/settings/FormaOkna.h"
#include "printouts/preview/ObiegDokumentow.h"
#include "printouts/pipeline/PrzebiegWydruku.h"
#include "reportengine/preview/RpPreviewInterface.h"
#include "reportengine/print/RpPrinter.h"

#include <QDialog>
#include <QPointer>
#include <functional>
#include <memory>

namespace Ui { class TfrmPodglad; }
class TRpPrinter;
class TRpReport;
class TRpPreview;

// Which paging buttons a page of a report allows (page 1..count).
struct PrzyciskiStron {
    bool poczatek = false, poprzednia = false, nastepna = false, koniec = false;
    bool operator==(const PrzyciskiStron &) const = default;
};
PrzyciskiStron przyciskiStron(int strona, int liczba);

class TfrmPodglad : public QDialog {
    Q_OBJECT
public:
    // Exports the printer's pages to a PDF file: the file name and folder given (the dialog,
    // when asked, may change both), the landscape flag. False when cancelled or failed.
    using EksportPdf = std::function<bool(TRpPrinter *printer, QString &plik, QString &katalog,
                                          bool dialog, bool poziomo)>;
    static void ustawEksport(EksportPdf eksport);
    // The logged user: login name and the display text used as the sender of a document.
    using Uzytkownik = std::function<std::pair<QString, QString>()>;
    static void ustawUzytkownika(Uzytkownik uzytkownik);

    explicit TfrmPodglad(QWidget *parent = nullptr);
    ~TfrmPodglad() override;
    // A window for a printer (the engine's own previews): the printer is attached at once.
    static TfrmPodglad *CreatePodglad(QWidget *owner, TRpPrinter *printer);


    // Set by a printout before it previews.
    QString Skrot;
    int IdTabeli = 0;
    bool Poziomo = false;
    QPointer<TRpReport> Raport;

    // Attaches the running report's printer and shows the window (modeless).
    void Pokaz(TRpPrinter *printer, const brym::DokumentPodgladu &dokument);
    TRpPrinter *printer() const { return m_printer; }
    TRpPreview *rpPodglad() const { return m_podglad; }
    int strona() const;
    int liczbaStron() const;
    int zoom() const;
    const brym::ObiegDokumentow &obieg() const { return m_obieg; }

    void FormShow();
    void FormClose();
    void rpPodgladPageAvailable();
    void bbStronaClick();
    void bbSzerokoscClick();
    void bbPoczatekClick();
    void bbPoprzedniaClick();
    void bbNastepnaClick();
    void bbKoniecClick();
    void cbSkalaChange();
    void bbDrukujClick();
    void bbUstawieniaClick();
    // Export and, when a box is ticked, the circulation record; then the file is opened.
    // False when nothing was exported or the step changed meanwhile.
    bool bbPDFClick();
    void bbZamknijClick();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void przypnij(TRpPrinter *printer);
    void odepnij();
    void idzDo(int strona);
    void ustawPrzyciski();

    brym::FormaOkna<TfrmPodglad, Ui::TfrmPodglad> m_ui;
    QPointer<TRpPrinter> m_printer;
    QMetaObject::Connection m_stronyPolaczenie;
    TRpPreview *m_podglad = nullptr;
    bool m_pierwszaStrona = false;
    brym::ObiegDokumentow m_obieg;
};

extern TfrmPodglad *frmPodglad;

// The engine's preview class: windows of the module's own preview.
class TRpMyPreviewInterface : public TRpPreviewInterface {
    Q_OBJECT
public:
    using TRpPreviewInterface::TRpPreviewInterface;
    QObject *Show(TRpPrinter *printer) override;
    QObject *ShowModal(TRpPrinter *printer) override;
};

namespace brym {
// The resident preview window shows the printouts' reports; the engine opens its own
// previews through TRpMyPreviewInterface (the main window's first showing registers it).
void zarejestrujPodglad();
} // namespace brym
