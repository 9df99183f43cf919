#pragma once
// The resident windows of the program, created once at start-up in a fixed order and
// destroyed at exit in the reverse order. Each window class registers a factory under its
// class name; the start-up creates whatever is registered. The windows made later, on first
// use, are kept here too and destroyed at exit before the resident ones.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

namespace brym {

class ResidentWindows {
public:
    using Factory = std::function<QWidget *()>;

    // The creation groups in order (one progress step after each group).
    static const QList<QStringList> &grupy();

    // Registers (or replaces) the factory of a class.
    static void zarejestruj(const QString &klasa, Factory factory);
    static bool zarejestrowane(const QString &klasa);
    // Creates the window of the class once; nullptr when nothing is registered.
    static QWidget *utworz(const QString &klasa);
    // The created window of the class, or nullptr.
    static QWidget *okno(const QString &klasa);
    // Class names of the windows created so far, in creation order.
    static QStringList utworzone();
    // Registers a window for destruction at exit. Every module window does this as it is
    // built, through its form holder, so a window created on first use lives until the end of
    // the program and saves its layout then, like the resident windows. A window with an
    // owner goes with its owner (which may hold it by value or in a unique_ptr) and is not
    // registered; a window destroyed before the exit is skipped.
    static void zapamietaj(QWidget *okno);
    // Destroys every window still alive in the reverse order of creation: the windows made on
    // first use, which come after the start-up, before the resident windows.
    static void zniszczWszystkie();
};

} // namespace brym
