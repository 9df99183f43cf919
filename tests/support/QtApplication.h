#pragma once
// The one QApplication of a test program that needs widgets (offscreen).

#include <QApplication>

namespace brym::test {

inline QApplication *ensureApplication()
{
    static int argc = 1;
    static char name[] = "brym_test";
    static char *argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
    return static_cast<QApplication *>(QApplication::instance());
}

} // namespace brym::test
