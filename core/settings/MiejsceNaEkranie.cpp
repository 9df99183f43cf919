#include "core/settings/MiejsceNaEkranie.h"

#include <QRegion>
#include <algorithm>
#include <limits>

namespace brym {

namespace {

qint64 pole(const QRect &r) { return r.isEmpty() ? 0 : qint64(r.width()) * r.height(); }

// Square of the distance from the point to the rectangle (0 inside it).
double odleglosc(const QPoint &p, const QRect &r)
{
    const double dx = std::max({qint64(r.left()) - p.x(), qint64(0), p.x() - qint64(r.right())});
    const double dy = std::max({qint64(r.top()) - p.y(), qint64(0), p.y() - qint64(r.bottom())});
    return dx * dx + dy * dy;
}

// The area a frame belongs on: the one holding most of it, else the one nearest to its centre.
QRect obszarRamki(const QRect &ramka, const QList<QRect> &obszary)
{
    QRect wybrany;
    qint64 najwiecej = 0;
    double najblizej = std::numeric_limits<double>::infinity();
    for (const QRect &obszar : obszary) {
        const qint64 wspolne = pole(obszar.intersected(ramka));
        const double d = odleglosc(ramka.center(), obszar);
        if (wspolne > najwiecej || (najwiecej == 0 && wspolne == 0 && d < najblizej)) {
            wybrany = obszar;
            najwiecej = wspolne;
            najblizej = d;
        }
    }
    return wybrany;
}

// As near to v as the area [od, od + dlugosc) allows for a length `zajete`; the start on
// the area anyway.
int wObszarze(int v, int od, int dlugosc, int zajete)
{
    return std::max(od, std::min(v, od + dlugosc - zajete));
}

} // namespace

QRect ramkaNaEkranach(const QRect &ramka, const QList<QRect> &obszary)
{
    QRegion pozaEkranami(ramka);
    for (const QRect &obszar : obszary)
        pozaEkranami -= obszar;
    if (pozaEkranami.isEmpty() || obszary.isEmpty())
        return ramka;
    const QRect obszar = obszarRamki(ramka, obszary);
    const QSize rozmiar = ramka.size().boundedTo(obszar.size());
    return {QPoint(wObszarze(ramka.left(), obszar.left(), obszar.width(), rozmiar.width()),
                   wObszarze(ramka.top(), obszar.top(), obszar.height(), rozmiar.height())),
            rozmiar};
}

QRect ramkaNaSrodku(const QSize &ramka, const QRect &obszar)
{
    QRect miejsce(QPoint(), ramka.boundedTo(obszar.size()));
    miejsce.moveCenter(obszar.center());
    return miejsce;
}

QSize rozmiarWRamce(const QRect &ramka, const QMargins &obramowanie)
{
    return ramka.marginsRemoved(obramowanie).size().expandedTo(QSize(1, 1));
}

} // namespace brym
