/*
 * Holds one user's access-right values, both in an array indexed by column order and in named
 * public fields. nazwy() gives the column names in the same order, and prawo looks a value up by
 * name.
 */
#include "core/login/TPrawaDostepu.h"

const QStringList &TPrawaDostepu::nazwy()
{
    // The single-space split yields the names in the same order as the fields in the constructor
    // and in the header; any change must be made in all three places.
    static const QStringList n = QStringLiteral(
        "AZAKL ACZYN ACZYNSTAN ASWIAD AOCHRONY APRAWDOPOD AOSOB AZAWODY ACZYNNOSCI AARCHIWUM "
        "AWYPADKI PSESJA PCHEM PPYLY PBIOL PHALAS POSWIETL PDRGAN PPROMIEN PELEKTROM PMIKROKL "
        "PMECH PWYBPOZ POBCSTAT PMONOTYP PWYSFIZ POBCPSYCH PSRODOCHR PMETPOM PWYPADCHOR "
        "PDODINFOR PPROFMED PPROFTECH PPROFORG WKARTPOMP WKARTPOMS WZESTZBPOM WKARTABEZP WZ10 "
        "WINNE WSKWPROTPW WZESTZBWYP WZESTSTATW DDobor DWybor DWydruk BAdmin BStanow BUzytk "
        "BWydruk PPRAD WWydrZal RDODCZYNCHEM RKOPDANERYZ BKOPDANEBHP AWydruk PUsunSesja RDodLab "
        "APrzywroc ASYNCHO LObieg ABLOKWYPADKI RWlasneKRT RWlasneCzynn PWlasneCzynn POper "
        "AOsobWysw RRiskScore").split(QLatin1Char(' '));
    return n;
}

TPrawaDostepu::TPrawaDostepu(const QList<int> &wartosci)
{
    // Values beyond kLiczba are ignored, and fields with no value stay 0 because m_wartosci is
    // zero-initialised: a list of 3 values sets AZAKL, ACZYN and ACZYNSTAN and leaves the rest 0.
    for (int i = 0; i < kLiczba && i < wartosci.size(); ++i)
        m_wartosci[i] = wartosci[i];
    // This pointer table copies the array into the named fields by position.
    int *pola[kLiczba] = {
        &AZAKL, &ACZYN, &ACZYNSTAN, &ASWIAD, &AOCHRONY, &APRAWDOPOD, &AOSOB, &AZAWODY,
        &ACZYNNOSCI, &AARCHIWUM, &AWYPADKI, &PSESJA, &PCHEM, &PPYLY, &PBIOL, &PHALAS, &POSWIETL,
        &PDRGAN, &PPROMIEN, &PELEKTROM, &PMIKROKL, &PMECH, &PWYBPOZ, &POBCSTAT, &PMONOTYP,
        &PWYSFIZ, &POBCPSYCH, &PSRODOCHR, &PMETPOM, &PWYPADCHOR, &PDODINFOR, &PPROFMED,
        &PPROFTECH, &PPROFORG, &WKARTPOMP, &WKARTPOMS, &WZESTZBPOM, &WKARTABEZP, &WZ10, &WINNE,
        &WSKWPROTPW, &WZESTZBWYP, &WZESTSTATW, &DDobor, &DWybor, &DWydruk, &BAdmin, &BStanow,
        &BUzytk, &BWydruk, &PPRAD, &WWydrZal, &RDODCZYNCHEM, &RKOPDANERYZ, &BKOPDANEBHP,
        &AWydruk, &PUsunSesja, &RDodLab, &APrzywroc, &ASYNCHO, &LObieg, &ABLOKWYPADKI,
        &RWlasneKRT, &RWlasneCzynn, &PWlasneCzynn, &POper, &AOsobWysw, &RRiskScore};
    for (int i = 0; i < kLiczba; ++i)
        *pola[i] = m_wartosci[i];
}

// A linear, case-insensitive search, so "azakl" finds AZAKL. The value comes from the array, so
// later writes to the public fields are not seen here or by operator[].
int TPrawaDostepu::prawo(const QString &nazwa) const
{
    for (int i = 0; i < kLiczba; ++i)
        if (nazwy()[i].compare(nazwa, Qt::CaseInsensitive) == 0)
            return m_wartosci[i];
    return 0;
}
