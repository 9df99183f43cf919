#pragma once
// How a records window runs a modal window it opens: the program's way is QDialog::exec;
// tests give their own, which answers the window instead of waiting for a user.

#include <QDialog>
#include <functional>

namespace brym {

using UruchomOkno = std::function<int(QDialog *okno)>;

// The program's way: the window's own modal loop.
inline int uruchomModalnie(QDialog *okno) { return okno->exec(); }

} // namespace brym
