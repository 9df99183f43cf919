#pragma once
// Main window of the module: the organisational structure as it stood on the reference
// date, the employees of the selected work station, the buttons of every function and the
// starts of the sibling modules.

#include "core/settings/FormaOkna.h"

#include <QDate>
#include <QMainWindow>
#include <memory>

class QTreeWidget;
class QTreeWidgetItem;
class QMenu;
class TStanowisko;
class TPrawaDostepu;
namespace Ui { class TfrmStanowiska; }
namespace brym { class BlokadaFunkcji; }

class TfrmStanowiska : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kKontekstPomocy = 12000;

    explicit TfrmStanowiska(QWidget *parent = nullptr);
    ~TfrmStanowiska() override;

    // The session's dates, which this window shows and sets (today when it is made).
    QDate dataOdniesienia() const;
    void setDataOdniesienia(const QDate &data);
    QDate dataWydruku() const;
    void setDataWydruku(const QDate &data);
    // State read by other windows.
    QTreeWidget *tvStruktPrzeds() const;
    QTreeWidgetItem *wybranyWezel() const { return m_wybranyWezel; }
    TStanowisko *wybraneStanowisko() const { return m_wybraneStanowisko; }
    // A printout window's own tree, for the printout pop-up menu.
    void setDrzewoWydrukow(QTreeWidget *tree) { m_drzewoWydrukow = tree; }
    // The line naming the logged-in user and the database version.
    QString opis() const;

    // First showing: options, hidden list, date, tree, rights (runs once, from showEvent).
    void FormShow();
    // Disables the buttons the rights do not allow.
    void UstawPrawa(const TPrawaDostepu &prawa);
    // Shows the reference date in eData in the program's date format.
    void PokazDate();
    // The label saying the program works on an archive: shown with its text, or hidden.
    void pokazArchiwum(bool archiwum);
    // Rebuilds the tree from the database and selects the node of the element with the Id
    // (the first node when it is gone).
    void OdswiezDrzewo(int idWybranego = -1);

    void tvStruktPrzedsClick();
    void bStruktClick();
    void bZalClick();
    void bDaneOsClick();
    void bImportClick();
    void bZawodyClick();
    void bZatrudnienieClick();
    void bAdministracjaClick();
    void bWydrukiClick();
    void bHelpClick();
    void bKoniecClick();
    void ShowElemStruktClick();
    void HideElemStruktClick();
    void WydrukiShowClick();
    void WydrukiHideClick();
    // Starts a sibling module (program name without extension) with this user's identity;
    // after a successful start the program ends. Returns whether it started.
    bool ModulClick(const QString &program);
    // The arguments a sibling module is started with: the settings selector ("0" when
    // none), the user's Id and the archive flag ("1" while an archive is open).
    QStringList argumentyModulu() const;

signals:
    // A sibling module has started and this program is ending.
    void modulUruchomiony(const QString &program);

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void zaznacz(QTreeWidgetItem *node);
    void zaznaczPonownie();
    void rozwin(QTreeWidgetItem *node, bool rozwiniete);
    bool wybranoStanowisko();
    // Personal-data locks by AOsobWysw (none for 1, the restricted one for 0, the full one
    // for 2 unless already held: then pelnyDostepJuzZajety is set). The owner returned
    // releases what was taken.
    std::unique_ptr<brym::BlokadaFunkcji> zablokujDaneOsobowe(bool &pelnyDostepJuzZajety);
    int prawoAOsobWysw() const;

    brym::FormaOkna<TfrmStanowiska, Ui::TfrmStanowiska> m_ui;
    QMenu *m_struktPopupMenu;
    QMenu *m_wydrukiPopupMenu;
    QTreeWidgetItem *m_wybranyWezel = nullptr;
    TStanowisko *m_wybraneStanowisko = nullptr;
    QTreeWidget *m_drzewoWydrukow = nullptr;
    bool m_pokazane = false;
    QString m_opis;
};

extern TfrmStanowiska *frmStanowiska;
