/*
 * Drives a caption and a bar from the progress callbacks of the tree builders and the staffing
 * recount: Pokaz resets and shows the window, Krok advances it and Zamknij hides it.
 */
#include "core/structure/TfrmProgres.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TfrmProgres *frmProgres = nullptr;

TfrmProgres::TfrmProgres(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      m_tytul(new QLabel(this)), m_pasek(new QProgressBar(this))
{
    setObjectName(QStringLiteral("frmProgres"));
    m_tytul->setObjectName(QStringLiteral("lTytul"));
    m_pasek->setObjectName(QStringLiteral("ProgressBar1"));
    m_tytul->setAlignment(Qt::AlignCenter);
    auto *uklad = new QVBoxLayout(this);
    uklad->addWidget(m_tytul);
    uklad->addWidget(m_pasek);
    resize(420, 90);
}

TfrmProgres::~TfrmProgres()
{
    // The tree builders hold a pointer to this window's member, and it is withdrawn only while it
    // is still the registered one.
    if (brym::StrukturaDrzewa::postep() == &m_postepDrzewa)
        brym::StrukturaDrzewa::setPostep(nullptr);
    if (frmProgres == this)
        frmProgres = nullptr;
}

void TfrmProgres::Pokaz(const QString &tytul, int maksimum)
{
    m_tytul->setText(tytul);
    setWindowTitle(tytul);
    m_pozycja = 0;
    // -1 matches no percentage, so the first step always draws.
    m_narysowane = -1;
    m_pasek->setRange(0, std::max(0, maksimum));
    m_pasek->setValue(0);
    show();
    raise();
    repaint();
}

void TfrmProgres::Krok()
{
    ++m_pozycja;
    // No event loop runs during the operation: the bar is drawn at once, but only when
    // its percentage moves, so that a step costs next to nothing.
    const int maks = m_pasek->maximum();
    // The product is computed in 64 bits with the position capped at the maximum; for example, 3
    // steps of 200 give 1 percent, and a maximum of 0 counts as 100.
    const int procent = maks > 0 ? int(qint64(std::min(m_pozycja, maks)) * 100 / maks) : 100;
    if (procent == m_narysowane)
        return;
    m_narysowane = procent;
    m_pasek->setValue(std::min(m_pozycja, maks));
    if (isVisible())
        m_pasek->repaint();
}

void TfrmProgres::Zamknij()
{
    hide();
}

QString TfrmProgres::tytul() const { return m_tytul->text(); }
int TfrmProgres::pozycja() const { return m_pozycja; }
int TfrmProgres::maksimum() const { return m_pasek->maximum(); }
