#pragma once
// The report of one attachment of a work station: number, title, the dates when asked for
// and the text over as many pages as it needs, with the footer and page numbers.

#include "printouts/pipeline/RaportModulu.h"
#include "printouts/pipeline/ZapytaniaWydruku.h"
#include "reportengine/controls/RpDBText.h"
#include "printouts/dataset/RpSqlDataSet.h"

#include <memory>

namespace brym {

class TrpZalacznikFrm : public TRpRaportModulu {
    Q_OBJECT
public:
    explicit TrpZalacznikFrm(QObject *owner = nullptr);
    ~TrpZalacznikFrm() override;

    // Reads the attachment (OZALACZNIK.Id); false, with the database's text kept, when the
    // query fails. An Id that is not found prints the empty pass.
    bool Wczytaj(int idZalacznika, bool zDatami);
    // Lets the query go.
    void Zamknij();
    // Reads the attachment and prints (tryb 1) or previews it; the footer text goes under
    // every page when pages are numbered. A failed read or run shows one message.
    static bool Wykonaj(int idZalacznika, int tryb, bool zDatami, const QString &stopka);
    // The form kept for the rest of the run (created on first use).
    static TrpZalacznikFrm &instancja();

    TRpChildBand *RpBand1;
    TRpSubDetail *RpSubDetail1;
    TRpLabel *lZalacznik;
    TRpDBText *dbNrZal;
    TRpLabel *lDataWpr;
    TRpDBText *dbDataWpr;
    TRpLabel *lDataWaz;
    TRpDBText *dbDataWaz;
    TRpDBText *dbTytul;
    TRpSubDetail *RpSubDetail2;
    TRpDBText *dbTresc;

private:
    ZapytaniaWydruku m_zapytania{*this};
    RpSqlDataSet *m_zalacznik = nullptr;
    QString m_blad; // why the last read failed
    bool m_zDatami = true;
};

} // namespace brym
