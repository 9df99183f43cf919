#pragma once
// The viewer of an error listing (the employment import's "BRYM_BL.TXT", the structure
// import's own listing): the file as plain text, closed with "Zamknij". The window's layout
// is kept between runs.

#include <QDialog>
#include <QString>

namespace Ui { class TfrmBlad; }

class TfrmBlad : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBlad(QWidget *parent = nullptr);
    ~TfrmBlad() override;

    // Loads the file and shows the viewer modally.
    void PokazPlik(const QString &nazwaPliku);
    // The loading without the modal loop: the file's text (UTF-8 or Windows-1250) into
    // REBlad, its path into the status bar; a file that cannot be read shows as empty.
    void wczytaj(const QString &nazwaPliku);

    Ui::TfrmBlad *ui;
};

extern TfrmBlad *frmBlad;
