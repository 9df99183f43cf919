#include "core/settings/LayoutPersistence.h"

#include "platform/IniFile.h"
#include "platform/SystemInfo.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QScreen>
#include <QSplitter>
#include <QWidget>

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

void naEkran(QWidget *okno)
{
    const QRect frame = okno->frameGeometry();
    for (QScreen *s : QGuiApplication::screens())
        if (s->availableGeometry().intersects(frame))
            return;
    QScreen *s = okno->screen() ? okno->screen() : QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect area = s->availableGeometry();
    const int w = qMin(okno->width(), area.width());
    const int h = qMin(okno->height(), area.height());
    okno->resize(w, h);
    okno->move(area.left() + (area.width() - w) / 2, area.top() + (area.height() - h) / 2);
}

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
        naEkran(okno);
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
