#pragma once
// Document circulation as the preview window uses it: whether the logged user may record
// an exported report as a new document of its type's circulation (state 1, "Inicjuj") or
// record that his open step of it is done (state 2, "Aktualizuj"), the folder of the
// exported files, and the writes of both.

#include <QSqlDatabase>
#include <QString>

namespace brym {

class ObiegDokumentow {
public:
    enum Stan { Brak = 0, MozeInicjowac = 1, MozeAktualizowac = 2 };
    static constexpr const char *kZmieniono =
        " Operacja zakończona niepowodzeniem \n\r Status dokumentu został nieoczekiwanie zmieniony";
    static constexpr const char *kNieOtwarto = "Nie można otworzyć pliku :\r\n";
    // Follows kNieOtwarto and the file's absolute path: the file itself was written.
    static constexpr const char *kZapisano = "Plik został zapisany.";
    static constexpr const char *kZlaNazwa = "Niedozwolona nazwa pliku dokumentu :\r\n";

    // Whether the name is a bare file name, one that joined to the folder stays in it: not
    // empty, no "/" or "\\", not "." or "..", no control character. A recorded name comes
    // from the database, where anybody who reaches it may have put anything.
    static bool nazwaBezKatalogu(const QString &nazwa);

    // The state for a document of the type skrot and the key idTabeli, shown to the user of
    // the login name; n makes the proposed file name skrot + "_" + n + ".pdf".
    // Throws SqlFailure.
    void Ustal(const QSqlDatabase &db, const QString &skrot, int idTabeli, const QString &login, qint64 n);

    Stan stan() const { return m_stan; }
    int idTypDok() const { return m_idTypDok; }
    int idObieg() const { return m_idObieg; }
    // The proposed file name, or the recorded one of the document (state 2 and the fall
    // through of an initiator whose document is recorded).
    const QString &nazwaPliku() const { return m_nazwaPliku; }
    void setNazwaPliku(const QString &nazwa) { m_nazwaPliku = nazwa; }

    // The folder of the exported file: when recording, OPARAM.PathObieg; when that is empty
    // or not asked, the saved setting GLOBAL/pathObieg; else the user's documents folder +
    // "/Obieg". Only named: the export makes it when a file goes into it. Throws SqlFailure.
    static QString Katalog(const QSqlDatabase &db, bool zapis);

    // State 1: the document's session row and its first open step, in one transaction
    // (the session's Id from the insert itself); the sender is the user's display text.
    // Throws SqlFailure (nothing written).
    void Inicjuj(QSqlDatabase db, const QString &nadawca);
    // State 2: the user's open step is marked done. False when it is no longer open (changed
    // by someone else meanwhile): nothing is written. Throws SqlFailure.
    bool Aktualizuj(QSqlDatabase db);

private:
    int rola(const QSqlDatabase &db) const;
    Stan m_stan = Brak;
    int m_idTypDok = 0;
    int m_idObieg = 0;
    int m_idTabeli = 0;
    QString m_nazwaPliku;
};

} // namespace brym
