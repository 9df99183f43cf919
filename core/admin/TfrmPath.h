#pragma once
// The paths dialog of the administrative operations: the database file path, the folder
// of logo pictures and the folder of circulated documents, kept in the settings file
// (group GLOBAL, keys path, pathLogo, pathObieg). Each edit saves itself when left.

#include "core/settings/FormaOkna.h"

#include <QDialog>
#include <memory>

class QLineEdit;
namespace Ui { class TfrmPath; }

class TfrmPath : public QDialog {
    Q_OBJECT
public:
    static constexpr int kKontekstPomocy = 57000;
    static const QString kBlednaSciezka;
    static const QString kSkontaktujSie;

    explicit TfrmPath(QWidget *parent = nullptr);
    ~TfrmPath() override;

    // Showing: the edits show their saved settings; the database path is read-only for
    // the right AARCHIWUM 1.
    void FormShow(int prawoArchiwum);

    void bWybierzPathClick();
    void bWybierzPathKonfClick();
    void bWybierzPathObiegClick();
    // Leaving an edit: saves its setting, or refuses the text with a message (the saved
    // value stays, the typed text too). Each returns whether the text was saved.
    bool ePathExit();
    bool ePathLogoExit();
    bool ePathObiegExit();


protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // A folder selection whose choice goes into the edit, which takes the focus.
    void wybierzKatalog(QLineEdit *edit, const QString &tytul);

    brym::FormaOkna<TfrmPath, Ui::TfrmPath> m_ui;
    bool m_sprawdzam = false;
};
