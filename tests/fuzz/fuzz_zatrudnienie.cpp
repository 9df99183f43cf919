// Fuzz target: one line of the employment data file, in the layout the input's first byte
// names (FuzzRecords.h). A line the reader accepts has at most 16 codes, no empty code,
// trimmed fields and codes within their ranges; and when the identifier of persons is in
// use and the writer accepts what was read, the written line reads back the same.
#include "FuzzRecords.h"
#include "FuzzSupport.h"

#include <cstdlib>

namespace {

using namespace brym;

bool rowne(const WierszDanych &a, const WierszDanych &b)
{
    return a.kody == b.kody && a.pola == b.pola && a.dataUr == b.dataUr && a.dataZatr == b.dataZatr
        && a.dataZak == b.dataZak && a.plec == b.plec && a.typDok == b.typDok && a.typPrac == b.typPrac
        && a.kompSlBhp == b.kompSlBhp && a.typSlBhp == b.typSlBhp;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const UkladPliku uklad = fuzz::ukladZBajtu(data[0]);
    const QString linia = QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    WierszDanych w;
    if (!czytajWiersz(linia, 1, uklad, w).isEmpty())
        return 0;

    if (w.kody.size() > kNajwiecejKodow)
        abort();
    for (const QString &kod : w.kody)
        if (kod.isEmpty() || kod != kod.trimmed())
            abort();
    for (int nr = 1; nr <= pole::Ostatnie; ++nr)
        if (w.tekst(nr) != w.tekst(nr).trimmed() || (!uklad.wUzyciu(nr) && !w.tekst(nr).isEmpty()))
            abort();
    if (!w.tekst(pole::Plec).isEmpty() && (w.plec < 1 || w.plec > 5))
        abort();
    if (!w.tekst(pole::TypDok).isEmpty() && (w.typDok < 0 || w.typDok > 2))
        abort();
    if (!w.dataZatr.isValid() && !w.dataZak.isValid())
        abort();
    if (w.dataZatr.isValid() && w.dataZak.isValid() && w.dataZatr > w.dataZak)
        abort();

    if (!uklad.identyfikatorWUzyciu() || !bladZapisu(w, uklad).isEmpty())
        return 0;
    WierszDanych znowu;
    if (!czytajWiersz(zapiszWiersz(w, uklad), 1, uklad, znowu).isEmpty() || !rowne(w, znowu))
        abort();
    return 0;
}
