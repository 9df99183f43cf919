/*
 * Shows a listing file in a text view, loading it piece by piece. wczytaj opens the file and shows
 * the first piece, and each time the vertical scroll bar reaches its end, wczytajDalej appends the
 * next one. The file stays open in m_plik while the viewer runs, and PokazPlik closes it after the
 * modal loop.
 */
#include "records/transfer/TfrmBlad.h"

#include "ui_TfrmBlad.h"

#include "platform/Guard.h"
#include "records/transfer/PlikiRobocze.h"

#include <QFileInfo>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

using namespace brym;

TfrmBlad *frmBlad = nullptr;

namespace {
constexpr int kKontekstPomocy = 33000;
}

TfrmBlad::TfrmBlad(QWidget *parent) : QDialog(parent), ui(this, &frmBlad)
{
    ui->setupUi(this);
    setProperty("HelpContext", kKontekstPomocy);
    connect(ui->bOK, &QPushButton::clicked, this, brym::guarded(this, &QDialog::accept));
    // The next piece of a large listing when the view reaches the end of what it shows.
    connect(ui->REBlad->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int wartosc) {
        if (wartosc >= ui->REBlad->verticalScrollBar()->maximum())
            wczytajDalej();
    });
    if (!frmBlad)
        frmBlad = this;
    ui.pamietajUklad();
}

TfrmBlad::~TfrmBlad() = default;

void TfrmBlad::wczytaj(const QString &nazwaPliku)
{
    m_plik.close();
    ui->REBlad->clear();
    m_plik.setFileName(nazwaPliku);
    if (m_plik.open(QIODevice::ReadOnly)) {
        // The UTF-8 byte-order mark is skipped so that it is not shown as text.
        if (m_plik.peek(3) == QByteArray("\xEF\xBB\xBF"))
            m_plik.skip(3);
        wczytajDalej();
        ui->REBlad->moveCursor(QTextCursor::Start);
    }
    ui->StatusBar1->showMessage(QFileInfo(nazwaPliku).absoluteFilePath());
}

bool TfrmBlad::wczytajDalej()
{
    if (!m_plik.isOpen() || m_plik.atEnd())
        return false;
    QByteArray porcja = m_plik.read(kPorcja);
    // Whole lines only: the rest of the last line comes with this piece.
    if (!porcja.endsWith('\n') && !m_plik.atEnd())
        porcja += m_plik.readLine();
    QString tekst = tekstPlikuDanych(porcja);
    tekst.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QPlainTextEdit *widok = ui->REBlad;
    // Appending text can move the scroll bar, so the old value is restored to keep the view where
    // the reader left it.
    const int pozycja = widok->verticalScrollBar()->value();
    QTextCursor kursor(widok->document());
    kursor.movePosition(QTextCursor::End);
    kursor.insertText(tekst);
    widok->verticalScrollBar()->setValue(pozycja);
    return true;
}

void TfrmBlad::PokazPlik(const QString &nazwaPliku)
{
    wczytaj(nazwaPliku);
    exec();
    m_plik.close();
}
