#pragma once
// The logged-in user's access rights: the 68 right columns of APRAWADOSTEPU in their
// order. As a rule 0 = no access, 1 = view only, 2 = full.

#include <QList>
#include <QStringList>
#include <array>

class TPrawaDostepu {
public:
    static constexpr int kLiczba = 68;
    // The column names in order.
    static const QStringList &nazwy();

    explicit TPrawaDostepu(const QList<int> &wartosci);
    // A right by its column name (case-insensitive); 0 for an unknown name.
    int prawo(const QString &nazwa) const;
    int operator[](int indeks) const { return m_wartosci[indeks]; }

    int AZAKL, ACZYN, ACZYNSTAN, ASWIAD, AOCHRONY, APRAWDOPOD, AOSOB, AZAWODY, ACZYNNOSCI,
        AARCHIWUM, AWYPADKI, PSESJA, PCHEM, PPYLY, PBIOL, PHALAS, POSWIETL, PDRGAN, PPROMIEN,
        PELEKTROM, PMIKROKL, PMECH, PWYBPOZ, POBCSTAT, PMONOTYP, PWYSFIZ, POBCPSYCH, PSRODOCHR,
        PMETPOM, PWYPADCHOR, PDODINFOR, PPROFMED, PPROFTECH, PPROFORG, WKARTPOMP, WKARTPOMS,
        WZESTZBPOM, WKARTABEZP, WZ10, WINNE, WSKWPROTPW, WZESTZBWYP, WZESTSTATW, DDobor, DWybor,
        DWydruk, BAdmin, BStanow, BUzytk, BWydruk, PPRAD, WWydrZal, RDODCZYNCHEM, RKOPDANERYZ,
        BKOPDANEBHP, AWydruk, PUsunSesja, RDodLab, APrzywroc, ASYNCHO, LObieg, ABLOKWYPADKI,
        RWlasneKRT, RWlasneCzynn, PWlasneCzynn, POper, AOsobWysw, RRiskScore;

private:
    std::array<int, kLiczba> m_wartosci{};
};
