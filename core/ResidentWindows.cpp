/*
 * One function-local registry holds the factories by class name. It also keeps the windows made
 * from them in creation order and the windows handed over with przejmij. utworz returns a live
 * window of the class if there is one, or calls the factory and records the result. okno and
 * utworzone read that record. zniszczWszystkie deletes the taken-over windows before the created
 * ones, each list from its last entry.
 */
#include "core/ResidentWindows.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

namespace brym {

namespace {

struct Rejestr {
    QHash<QString, ResidentWindows::Factory> fabryki;
    // QPointer turns null when a window is deleted elsewhere, so okno skips such entries and
    // deleting them later does nothing.
    QList<QPair<QString, QPointer<QWidget>>> okna;
    QList<QPointer<QWidget>> przejete; // windows made on first use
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
    // Once the earlier window of the class is gone, a new one is made and a second entry for the
    // class is appended.
    if (QWidget *w = okno(klasa))
        return w;
    const auto it = rejestr().fabryki.constFind(klasa);
    if (it == rejestr().fabryki.constEnd())
        return nullptr;
    QWidget *w = (*it)();
    // A null result is not recorded, so the next call tries the factory again.
    if (w)
        rejestr().okna.append({klasa, QPointer<QWidget>(w)});
    return w;
}

QWidget *ResidentWindows::okno(const QString &klasa)
{
    for (const auto &[nazwa, w] : rejestr().okna)
        if (nazwa == klasa && w)
            return w;
    return nullptr;
}

QStringList ResidentWindows::utworzone()
{
    QStringList nazwy;
    // Entries whose window is already gone are still listed.
    for (const auto &[nazwa, w] : rejestr().okna)
        nazwy << nazwa;
    return nazwy;
}

void ResidentWindows::przejmijOkno(QWidget *okno)
{
    if (okno)
        rejestr().przejete.append(QPointer<QWidget>(okno));
}

void ResidentWindows::zniszczWszystkie()
{
    auto &przejete = rejestr().przejete;
    while (!przejete.isEmpty()) {
        QPointer<QWidget> w = przejete.takeLast();
        delete w.data();
    }
    auto &okna = rejestr().okna;
    while (!okna.isEmpty()) {
        QPointer<QWidget> w = okna.takeLast().second;
        delete w.data();
    }
}

} // namespace brym
