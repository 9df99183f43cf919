#pragma once
// SKLADNIK(okno, Forma, nazwa): the component `nazwa` of a window's form, found by the
// objectName the form gives it and typed as the form declares it, so a test reaches a
// window's widgets while the window keeps its form private. Needs the form's generated
// header (ui_<Forma>.h); a component that is not there fails the running test.
//
//     SKLADNIK(frmBlad, TfrmBlad, bZamknij)->click();

#include "support/Need.h"

#include <QObject>
#include <QString>

#define SKLADNIK(okno, Forma, nazwa) \
    (::brym::test::need((okno)->findChild<decltype(Ui::Forma::nazwa)>(QStringLiteral(#nazwa))))
