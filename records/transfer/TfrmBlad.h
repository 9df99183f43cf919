#pragma once
// The viewer of an error listing (the employment import's "BRYM_BL.TXT", the structure
// import's own listing): the file as plain text, closed with "Zamknij". The window's layout
// is kept between runs. A listing can be far larger than the memory it deserves (a large
// import refused line by line): the file is read in pieces, the next one when the view
// reaches the end of what it shows.

#include "core/settings/FormaOkna.h"

#include <QDialog>
#include <QFile>
#include <QString>

namespace Ui { class TfrmBlad; }

class TfrmBlad : public QDialog {
    Q_OBJECT
public:
    explicit TfrmBlad(QWidget *parent = nullptr);
    ~TfrmBlad() override;

    // Loads the file and shows the viewer modally.
    void PokazPlik(const QString &nazwaPliku);
    // The loading without the modal loop: the file's first piece of text (UTF-8 or
    // Windows-1250) into REBlad, its path into the status bar; a file that cannot be read
    // shows as empty.
    void wczytaj(const QString &nazwaPliku);
    // The next piece of the file after what is shown; false at the end of the file.
    bool wczytajDalej();

    // Bytes read per piece (whole lines; a longer line is read whole).
    static constexpr qint64 kPorcja = 1 << 20;


private:
    brym::FormaOkna<TfrmBlad, Ui::TfrmBlad> ui;
    QFile m_plik;
};

extern TfrmBlad *frmBlad;
