#pragma once
// The program's help viewer: a window that shows the topics of a Qt compressed help file
// (the help file "rudivuvez.ida") in a text browser. Topics are found by their context number
// (the identifier of a keyword of the help project) or by their path in the file.
// One viewer window at a time; it stays until every help window is closed.

#include <QTextBrowser>
#include <QUrl>
#include <QWidget>
#include <memory>

class QHelpEngine;
class QTemporaryDir;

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

private:
    OknoPomocy();
    bool otworzPlik(const QString &plik);
    QUrl adresTematu(const QString &temat, int kontekst) const;
    void otworzLacze(const QUrl &lacze);

    QTextBrowser *m_przegladarka;
    std::unique_ptr<QTemporaryDir> m_kolekcja;
    QHelpEngine *m_silnik = nullptr;
    QString m_plik;
    QString m_przestrzen;
};

} // namespace brym::hh
