#include "core/settings/ResidentWindows.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <algorithm>

namespace brym {

namespace {

// A window to destroy at exit: `klasa` names a resident window and is empty for a window
// made on first use; `nr` is its place in the order of creation.
struct Wpis {
    QString klasa;
    QPointer<QWidget> okno;
    quint64 nr = 0;
};

struct Rejestr {
    QHash<QString, ResidentWindows::Factory> fabryki;
    QList<Wpis> okna; // in the order of creation
    quint64 licznik = 0;
};

Rejestr &rejestr()
{
    static Rejestr r;
    return r;
}

} // namespace

const QList<QStringList> &ResidentWindows::grupy()
{
    static const QList<QStringList> g = {
        {QStringLiteral("TfrmStanowiska"), QStringLiteral("TfrmAdministracja"),
         QStringLiteral("TfrmOStanZatr"), QStringLiteral("TfrmDanOsOgr"),
         QStringLiteral("TfrmRpDaneABI")},
        {QStringLiteral("TfrmProgres"), QStringLiteral("TfrmStatRep")},
        {QStringLiteral("TfrmPodglad"), QStringLiteral("TfrmSort")},
        {QStringLiteral("TfrmZatrudnienie"), QStringLiteral("TfrmDanOs")},
        {QStringLiteral("TfrmHTMLHelp")},
    };
    return g;
}

void ResidentWindows::zarejestruj(const QString &klasa, Factory factory)
{
    rejestr().fabryki.insert(klasa, std::move(factory));
}

bool ResidentWindows::zarejestrowane(const QString &klasa)
{
    return rejestr().fabryki.contains(klasa);
}

QWidget *ResidentWindows::utworz(const QString &klasa)
{
    if (QWidget *w = okno(klasa))
        return w;
    const auto it = rejestr().fabryki.constFind(klasa);
    if (it == rejestr().fabryki.constEnd())
        return nullptr;
    // The window takes its place in the order when its creation starts, so a window its
    // constructor makes comes after it and is destroyed before it. A module window has
    // registered itself while it was built: its entry is moved there and named.
    const quint64 nr = rejestr().licznik++;
    QWidget *w = (*it)();
    if (!w)
        return nullptr;
    auto &okna = rejestr().okna;
    okna.removeIf([w](const Wpis &e) { return e.okno == w; });
    auto miejsce = std::find_if(okna.begin(), okna.end(), [nr](const Wpis &e) { return e.nr > nr; });
    okna.insert(miejsce, Wpis{klasa, QPointer<QWidget>(w), nr});
    return w;
}

QWidget *ResidentWindows::okno(const QString &klasa)
{
    for (const Wpis &e : rejestr().okna)
        if (e.klasa == klasa && e.okno)
            return e.okno;
    return nullptr;
}

QStringList ResidentWindows::utworzone()
{
    QStringList nazwy;
    for (const Wpis &e : rejestr().okna)
        if (!e.klasa.isEmpty())
            nazwy << e.klasa;
    return nazwy;
}

void ResidentWindows::zapamietaj(QWidget *okno)
{
    if (!okno || okno->parentWidget())
        return;
    auto &okna = rejestr().okna;
    // Windows made on first use and already gone are of no more use here.
    okna.removeIf([](const Wpis &e) { return e.klasa.isEmpty() && !e.okno; });
    okna.append(Wpis{QString(), QPointer<QWidget>(okno), rejestr().licznik++});
}

void ResidentWindows::zniszczWszystkie()
{
    auto &okna = rejestr().okna;
    while (!okna.isEmpty()) {
        QPointer<QWidget> w = okna.takeLast().okno;
        delete w.data();
    }
}

} // namespace brym
