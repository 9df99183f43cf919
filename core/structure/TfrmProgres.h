#pragma once
// Progress window of long operations (building or saving the structure, recounts): a
// caption and a bar. One resident instance, frmProgres; the tree builders reach it through
// postepDrzewa(), the staffing recount through postepPrzeliczenia().

#include "core/staffing/PrzeliczenieZatrudn.h"
#include "core/structure/StrukturaDrzewa.h"

#include <QDialog>

class QLabel;
class QProgressBar;

class TfrmProgres : public QDialog {
    Q_OBJECT
public:
    explicit TfrmProgres(QWidget *parent = nullptr);
    ~TfrmProgres() override;

    // Shows the window with the caption and the bar at 0 of maksimum.
    void Pokaz(const QString &tytul, int maksimum);
    void Krok();
    void Zamknij();

    QString tytul() const;
    int pozycja() const;
    int maksimum() const;

    // Progress of the tree builders shown in this window.
    brym::PostepDrzewa *postepDrzewa() { return &m_postepDrzewa; }
    // Progress of the staffing recount shown in this window.
    brym::PostepPrzeliczenia *postepPrzeliczenia() { return &m_postepPrzeliczenia; }

private:
    class PostepDrzewa : public brym::PostepDrzewa {
    public:
        explicit PostepDrzewa(TfrmProgres *okno) : m_okno(okno) {}
        void start(const QString &caption, int maximum) override { m_okno->Pokaz(caption, maximum); }
        void step() override { m_okno->Krok(); }
        void finish() override { m_okno->Zamknij(); }

    private:
        TfrmProgres *m_okno;
    };

    class PostepPrzeliczenia : public brym::PostepPrzeliczenia {
    public:
        explicit PostepPrzeliczenia(TfrmProgres *okno) : m_okno(okno) {}
        void rozpocznij(const QString &opis, int kroki) override { m_okno->Pokaz(opis, kroki); }
        void krok() override { m_okno->Krok(); }
        void zakoncz() override { m_okno->Zamknij(); }

    private:
        TfrmProgres *m_okno;
    };

    QLabel *m_tytul;
    QProgressBar *m_pasek;
    int m_pozycja = 0;
    int m_narysowane = -1; // the percentage drawn last
    PostepDrzewa m_postepDrzewa{this};
    PostepPrzeliczenia m_postepPrzeliczenia{this};
};

extern TfrmProgres *frmProgres;
