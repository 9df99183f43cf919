#include "core/settings/LayoutPersistence.h"
#include "core/settings/MiejsceNaEkranie.h"

#include "platform/IniFile.h"
#include "platform/SystemInfo.h"

#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QPointer>
#include <QScreen>
#include <QSplitter>
#include <QWidget>
#include <algorithm>
#include <functional>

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

// The frame the window manager adds around the window: none while not known, that is before
// the window manager has framed the window on the screen.
QMargins obramowanie(const QWidget *okno)
{
    const QRect ramka = okno->frameGeometry();
    const QRect wnetrze = okno->geometry();
    return {wnetrze.left() - ramka.left(), wnetrze.top() - ramka.top(), ramka.right() - wnetrze.right(),
            ramka.bottom() - wnetrze.bottom()};
}

QList<QRect> obszaryEkranow()
{
    QList<QRect> obszary;
    for (const QScreen *s : QGuiApplication::screens())
        obszary.append(s->availableGeometry());
    return obszary;
}

// Puts the window's frame where given (a window's position is its frame's), the window
// inside it.
void postaw(QWidget *okno, const QRect &ramka)
{
    okno->resize(rozmiarWRamce(ramka, obramowanie(okno)));
    okno->move(ramka.topLeft());
}

// Places its window again, once, as soon as the window manager's frame around it is known.
// A place fixed before the window is on the screen leaves the frame out (the window manager
// adds it only then), so the framed window would reach past the screen by the frame. Found
// again by its name; a later placement before the frame is known replaces the earlier one.
const QString kMiejscePoRamce = QStringLiteral("brymMiejscePoRamce");

class MiejscePoRamce : public QObject {
public:
    MiejscePoRamce(QWidget *okno, std::function<void(QWidget *)> umiesc)
        : QObject(okno), m_umiesc(std::move(umiesc))
    {
        setObjectName(kMiejscePoRamce);
        okno->installEventFilter(this);
    }
    void ustaw(std::function<void(QWidget *)> umiesc) { m_umiesc = std::move(umiesc); }
    bool eventFilter(QObject *obiekt, QEvent *zdarzenie) override
    {
        // The window manager moves the window when it frames it, and the window is painted
        // once framed.
        const QEvent::Type t = zdarzenie->type();
        if (obiekt != parent() || !m_umiesc
            || (t != QEvent::Move && t != QEvent::Resize && t != QEvent::Show && t != QEvent::Paint))
            return false;
        auto *okno = static_cast<QWidget *>(obiekt);
        if (obramowanie(okno).isNull())
            return false;
        // Placed after the event, not amid its handling.
        QMetaObject::invokeMethod(okno, [okno, umiesc = std::move(m_umiesc)] { umiesc(okno); },
                                  Qt::QueuedConnection);
        m_umiesc = nullptr;
        setObjectName(QString());
        okno->removeEventFilter(this);
        deleteLater();
        return false;
    }

private:
    std::function<void(QWidget *)> m_umiesc;
};

// While the frame of a framed window is not known yet, places it again once it is.
void ponowPoRamce(QWidget *okno, std::function<void(QWidget *)> umiesc)
{
    if (okno->windowFlags().testFlag(Qt::FramelessWindowHint) || !obramowanie(okno).isNull())
        return;
    if (auto *s = okno->findChild<MiejscePoRamce *>(kMiejscePoRamce, Qt::FindDirectChildrenOnly))
        s->ustaw(std::move(umiesc));
    else
        new MiejscePoRamce(okno, std::move(umiesc));
}

} // namespace

void umiescNaEkranie(QWidget *okno)
{
    if (!okno || !okno->isWindow())
        return;
    const QRect ramka = okno->frameGeometry();
    if (const QRect cel = ramkaNaEkranach(ramka, obszaryEkranow()); cel != ramka)
        postaw(okno, cel);
    ponowPoRamce(okno, umiescNaEkranie);
}

void wysrodkujNaEkranie(QWidget *okno, const QScreen *ekran)
{
    if (!ekran)
        ekran = QGuiApplication::primaryScreen();
    if (!okno || !ekran)
        return;
    postaw(okno, ramkaNaSrodku(okno->frameGeometry().size(), ekran->availableGeometry()));
    ponowPoRamce(okno, [ekran = QPointer<QScreen>(const_cast<QScreen *>(ekran))](QWidget *w) {
        wysrodkujNaEkranie(w, ekran);
    });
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
