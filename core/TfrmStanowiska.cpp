/*
 * Main window of the module: a label naming the logged-in user and the database version. It
 * restores its saved sizes on construction and saves them on destruction.
 */
#include "core/TfrmStanowiska.h"

#include "core/LayoutPersistence.h"
#include "core/ProgramState.h"
#include "core/TfrmLogowanie.h"

#include <QLabel>

TfrmStanowiska *frmStanowiska = nullptr;

TfrmStanowiska::TfrmStanowiska(QWidget *parent)
    : QMainWindow(parent), m_opis(new QLabel(this))
{
    setObjectName(QStringLiteral("frmStanowiska"));
    setWindowTitle(QStringLiteral("BRYM - Administracja"));
    // Without a login window the user name is empty.
    const QString uzytkownik = frmLogowanie ? frmLogowanie->nazwaWyswietlana() : QString();
    m_opis->setText(QStringLiteral("Użytkownik: ") + uzytkownik
                    + QStringLiteral("\nWersja bazy danych: ") + brym::ProgramState::wersjaBazy());
    m_opis->setMargin(20);
    setCentralWidget(m_opis);
    // The default size is set first, so sizes restored after it take precedence.
    resize(640, 400);
    brym::OdtworzRozmiary(this);
}

TfrmStanowiska::~TfrmStanowiska()
{
    brym::ZapiszRozmiary(this);
    // Cleared only while the global still points here.
    if (frmStanowiska == this)
        frmStanowiska = nullptr;
}

QString TfrmStanowiska::opis() const { return m_opis->text(); }
