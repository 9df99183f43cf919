#pragma once
// The resident windows of the program, created once at start-up in a fixed order and
// destroyed at exit in the reverse order. Each window class registers a factory under its
// class name; the start-up creates whatever is registered.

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
    // A window created on first use (no owner) that lives until the end of the program: it
    // is destroyed at exit before the resident windows, so it saves its layout like them.
    template <typename Okno>
    static Okno *przejmij(Okno *okno)
    {
        przejmijOkno(okno);
        return okno;
    }
    // Destroys the windows taken over and then the created windows, each in reverse order.
    static void zniszczWszystkie();

private:
    static void przejmijOkno(QWidget *okno);
};

} // namespace brym
