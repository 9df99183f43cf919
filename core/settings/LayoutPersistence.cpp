#include "core/settings/LayoutPersistence.h"

#include "platform/IniFile.h"
#include "platform/SystemInfo.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QRegion>
#include <QScreen>
#include <QSplitter>
#include <QWidget>
#include <algorithm>
#include <limits>

namespace brym {

namespace {

constexpr int kBrak = -9999;
const char *const kWlasciwosci[] = {"Top", "Left", "Width", "Height"};

bool g_pomin = false;

struct Geometria {
    int top, left, width, height;
};

Geometria geometria(const QWidget *w)
{
    if (w->isWindow())
        return {w->y(), w->x(), w->width(), w->height()};
    return {w->geometry().top(), w->geometry().left(), w->width(), w->height()};
}

int wartosc(const Geometria &g, int i)
{
    switch (i) {
    case 0: return g.top;
    case 1: return g.left;
    case 2: return g.width;
    default: return g.height;
    }
}

// Lays out a window not shown yet down to the widget, so that the widget has its real size.
void rozmiesc(QWidget *okno, QWidget *w)
{
    QList<QWidget *> przodkowie;
    for (QWidget *p = w; p && p != okno; p = p->parentWidget())
        przodkowie.prepend(p);
    przodkowie.prepend(okno);
    for (QWidget *p : przodkowie)
        if (p->layout())
            p->layout()->activate();
}

// A component inside a splitter keeps its size through the splitter's sizes.
void ustawWSplitterze(QSplitter *splitter, QWidget *w, int width, int height)
{
    const int index = splitter->indexOf(w);
    QList<int> sizes = splitter->sizes();
    if (index < 0 || index >= sizes.size())
        return;
    const bool poziomy = splitter->orientation() == Qt::Horizontal;
    const int wanted = poziomy ? width : height;
    // A splitter not shown yet has no sizes: share out its own length instead, or a
    // neighbour would be squeezed out.
    if (std::all_of(sizes.cbegin(), sizes.cend(), [](int s) { return s == 0; })) {
        const int dlugosc = (poziomy ? splitter->width() : splitter->height())
                            - splitter->handleWidth() * int(sizes.size() - 1);
        const int reszta = std::max(1, dlugosc - wanted) / std::max(1, int(sizes.size() - 1));
        sizes.fill(reszta);
        sizes[index] = wanted;
        splitter->setSizes(sizes);
        return;
    }
    const int delta = wanted - sizes[index];
    sizes[index] = wanted;
    const int neighbour = index + 1 < sizes.size() ? index + 1 : index - 1;
    if (neighbour >= 0)
        sizes[neighbour] = qMax(0, sizes[neighbour] - delta);
    splitter->setSizes(sizes);
}

// The screen a window belongs on: the one whose available area holds most of it, else the
// one whose area is nearest to its centre. Null when there is no screen.
const QScreen *ekranOkna(const QRect &ramka)
{
    const QScreen *wybrany = nullptr;
    qint64 najwiecej = 0;
    double najblizej = std::numeric_limits<double>::infinity();
    const QPoint srodek = ramka.center();
    for (const QScreen *s : QGuiApplication::screens()) {
        const QRect obszar = s->availableGeometry();
        const QRect wspolne = obszar.intersected(ramka);
        const qint64 pole = qint64(wspolne.width()) * wspolne.height();
        const double dx = std::max({qint64(obszar.left()) - srodek.x(), qint64(0), srodek.x() - qint64(obszar.right())});
        const double dy = std::max({qint64(obszar.top()) - srodek.y(), qint64(0), srodek.y() - qint64(obszar.bottom())});
        const double odleglosc = dx * dx + dy * dy;
        if (pole > najwiecej || (najwiecej == 0 && pole == 0 && odleglosc < najblizej)) {
            wybrany = s;
            najwiecej = pole;
            najblizej = odleglosc;
        }
    }
    return wybrany;
}

} // namespace

void umiescNaEkranie(QWidget *okno)
{
    if (!okno || !okno->isWindow())
        return;
    const QRect ramka = okno->frameGeometry();
    QRegion pozaEkranami(ramka);
    for (const QScreen *s : QGuiApplication::screens())
        pozaEkranami -= s->availableGeometry();
    if (pozaEkranami.isEmpty())
        return;
    const QScreen *ekran = ekranOkna(ramka);
    if (!ekran)
        return;
    const QRect obszar = ekran->availableGeometry();
    // The frame the window manager adds (none before the first showing) fits in as well.
    const QSize obramowanie = ramka.size() - okno->size();
    const QSize rozmiar = okno->size().boundedTo(obszar.size() - obramowanie).expandedTo(QSize(1, 1));
    const QSize zRamka = rozmiar + obramowanie;
    // As near to where it was as the area allows; its top-left corner on the area anyway.
    const auto wObszarze = [](int v, int od, int dlugosc, int zajete) {
        return std::max(od, std::min(v, od + dlugosc - zajete));
    };
    okno->resize(rozmiar);
    okno->move(wObszarze(ramka.left(), obszar.left(), obszar.width(), zRamka.width()),
               wObszarze(ramka.top(), obszar.top(), obszar.height(), zRamka.height()));
}

void wysrodkujNaEkranie(QWidget *okno, const QScreen *ekran)
{
    if (!ekran)
        ekran = QGuiApplication::primaryScreen();
    if (!okno || !ekran)
        return;
    const QRect obszar = ekran->availableGeometry();
    QRect miejsce(QPoint(), okno->size().boundedTo(obszar.size()));
    miejsce.moveCenter(obszar.center());
    okno->resize(miejsce.size());
    okno->move(miejsce.topLeft());
}

namespace {

void zastosuj(QWidget *okno, QWidget *w, const IniFile &ini, const QString &sekcja,
              const QString &nazwa)
{
    Geometria g = geometria(w);
    int *pola[] = {&g.top, &g.left, &g.width, &g.height};
    bool zmiana = false;
    for (int i = 0; i < 4; ++i) {
        const int v = ini.intValue(sekcja, nazwa + QLatin1Char('.') + QLatin1String(kWlasciwosci[i]),
                                   kBrak);
        if (v != kBrak) {
            *pola[i] = v;
            zmiana = true;
        }
    }
    if (!zmiana)
        return;
    if (auto *splitter = qobject_cast<QSplitter *>(w->parentWidget()); splitter && w != okno) {
        rozmiesc(okno, splitter);
        ustawWSplitterze(splitter, w, g.width, g.height);
        return;
    }
    w->move(g.left, g.top);
    w->resize(g.width, g.height);
}

// Marks its window as placed when the window is hidden. Found again by its name.
const QString kStrazPolozenia = QStringLiteral("brymStrazPolozenia");

class StrazPolozenia : public QObject {
public:
    explicit StrazPolozenia(QWidget *okno) : QObject(okno)
    {
        setObjectName(kStrazPolozenia);
        okno->installEventFilter(this);
    }
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override
    {
        if (zdarzenie->type() == QEvent::Hide && obiekt == parent())
            static_cast<QWidget *>(obiekt)->setAttribute(Qt::WA_Moved);
        return false;
    }
};

} // namespace

QString plikUkladu()
{
    return SystemInfo::programFile(QStringLiteral("zavevuziz.ini"));
}

void ustawPominUklad(bool pomin) { g_pomin = pomin; }
bool pominUklad() { return g_pomin; }

void OdtworzRozmiary(QWidget *okno)
{
    if (!okno || g_pomin)
        return;
    const IniFile ini(plikUkladu());
    const QString sekcja = okno->objectName();
    QString poprzednia;
    bool pierwsza = true;
    for (const QString &klucz : ini.keys(sekcja)) {
        const int kropka = klucz.indexOf(QLatin1Char('.'));
        const QString nazwa = kropka < 0 ? QString() : klucz.left(kropka);
        if (!pierwsza && nazwa == poprzednia)
            continue;
        pierwsza = false;
        poprzednia = nazwa;
        if (nazwa.isEmpty())
            continue;
        QWidget *w = nazwa == okno->objectName() ? okno : okno->findChild<QWidget *>(nazwa);
        if (w)
            zastosuj(okno, w, ini, sekcja, nazwa);
    }
    if (okno->isWindow())
        umiescNaEkranie(okno);
}

void trzymajPolozenie(QWidget *okno)
{
    if (okno && okno->isWindow() && !okno->findChild<QObject *>(kStrazPolozenia, Qt::FindDirectChildrenOnly))
        new StrazPolozenia(okno);
}

void ZapiszRozmiary(QWidget *okno, QWidget *komponent1, QWidget *komponent2)
{
    if (!okno || g_pomin)
        return;
    IniFile ini(plikUkladu());
    const QString sekcja = okno->objectName();
    for (QWidget *w : {okno, komponent1, komponent2}) {
        if (!w)
            continue;
        const QString nazwa = w->objectName();
        ini.setValue(sekcja, nazwa + QLatin1String(".ClassName"),
                     QString::fromLatin1(w->metaObject()->className()));
        const Geometria g = geometria(w);
        // A window never shown nor placed has no place yet (it stands at 0,0 until shown):
        // its Top and Left are not written, so it opens where it would have opened.
        const bool bezMiejsca = w == okno && !w->isVisible() && !w->testAttribute(Qt::WA_Moved);
        for (int i = bezMiejsca ? 2 : 0; i < 4; ++i)
            ini.setInt(sekcja, nazwa + QLatin1Char('.') + QLatin1String(kWlasciwosci[i]),
                       wartosc(g, i));
    }
    ini.save();
}

void UsunKopieVirtualStore(const QString &) {}

} // namespace brym
