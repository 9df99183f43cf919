#pragma once
// A user logged in as at the program's start: a new login window, the program's login window
// from then on, given the name and password and asked to log in. The user's row of rights
// (APRAWADOSTEPU) is the test's own; the window lives as long as the pointer holds it.
// Header-only: it needs the core library, which the support library does not link.

#include "core/login/TfrmLogowanie.h"

#include <QLineEdit>
#include <QString>
#include <memory>

namespace brym::test {

// Whether the login went through.
inline bool logIn(std::unique_ptr<TfrmLogowanie> &window, const QString &user, const QString &password)
{
    frmLogowanie = nullptr;
    window = std::make_unique<TfrmLogowanie>();
    frmLogowanie = window.get();
    window->eNazwa()->setText(user);
    window->eHaslo()->setText(password);
    return window->Zaloguj();
}

} // namespace brym::test
