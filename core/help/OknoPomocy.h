#pragma once
// The program's help viewer: a window that shows the topics of a Qt compressed help file
// (the help file "rudivuvez.ida") in a text browser. Topics are found by their context number
// (the identifier of a keyword of the help project) or by their path in the file.
// One viewer window at a time; it stays until every help window is closed. It answers the
// mouse and the keys whatever modal window is open (it rides on the topmost one), has back,
// forward and home buttons, and Escape closes it.

#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QWidget>
#include <memory>

class QHelpEngine;
class QTemporaryDir;
class QToolButton;

namespace brym::hh {

class OknoPomocy : public QWidget {
    Q_OBJECT
public:
    ~OknoPomocy() override;

    // Shows the context's topic (or the topic the path names after "::") of the help file
    // that the path names, with or without a prefix and a window after ">"; fails when the
    // file is missing or is not a compressed help file (BrakPliku), or has no page for the
    // request (BrakTematu).
    enum Wynik { Pokazany, BrakPliku, BrakTematu };
    static Wynik pokaz(const QString &sciezka, int kontekst);
    // Closes the viewer window.
    static void zamknijWszystkie();
    // The open viewer window, or nullptr.
    static OknoPomocy *instancja();

    QTextBrowser *przegladarka() const { return m_przegladarka; }
    // The address of the topic shown ("qthelp://<namespace>/<folder>/<page>").
    QUrl temat() const { return m_przegladarka->source(); }
    // The buttons: back, forward, and home (the help file's main page).
    QToolButton *wstecz() const { return m_wstecz; }
    QToolButton *dalej() const { return m_dalej; }
    QToolButton *poczatek() const { return m_poczatek; }

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    OknoPomocy();
    bool otworzPlik(const QString &plik);
    QUrl adresTematu(const QString &temat, int kontekst) const;
    void otworzLacze(const QUrl &lacze);
    // The page of the first section of the file's table of contents (none: the topic asked for).
    QUrl stronaGlowna() const;
    void pokazStroneGlowna();
    // Makes the viewer a transient window of the topmost modal window (none: of nothing).
    // Qt's modality never blocks a window whose transient parent is the modal window, so the
    // viewer stays usable over a modal window, as a separate help window is.
    void dolaczDoOknaModalnego();
    // Places the window before it shows: one never placed centred on the screen of the active
    // window, and any one lying wholly or partly off the screens back on a screen.
    void umiesc();

    QTextBrowser *m_przegladarka;
    QToolButton *m_wstecz;
    QToolButton *m_dalej;
    QToolButton *m_poczatek;
    QUrl m_adresPoczatku;
    bool m_spisGotowy = false;      // the engine has handed over the table of contents
    bool m_doStronyGlownej = false; // home was pressed before that
    QPointer<QWidget> m_oknoModalne;   // the modal window the viewer rides on, watched for its hiding
    std::unique_ptr<QTemporaryDir> m_kolekcja;
    QHelpEngine *m_silnik = nullptr;
    QString m_plik;
    QString m_przestrzen;
};

} // namespace brym::hh
