#pragma once
// The copy of the working database into an archive file and the archive alias.
//
// A copy is never taken of a file the engine is writing: the database is frozen first
// (ALTER DATABASE BEGIN BACKUP: from then on the engine keeps its changes in a delta file
// beside it and leaves the main file alone), the file is copied into a temporary file in
// the target folder that only the program's user can open (the archive holds what the
// database holds: it gets the database's permissions, never more), the copy's header is marked as a normal database again (it carries
// the frozen state, which would make the engine look for a delta file of its own), the
// database is let go (END BACKUP, which merges the delta back) and only a complete copy
// replaces the target by a rename. A failed copy leaves the previous archive as it was.

#include "platform/firebird/FbService.h"

#include <QFileDevice>
#include <QSqlDatabase>
#include <QString>

#include <functional>

namespace brym {

// Writes the file cel whole, as readable as the file wzor and never more: through a
// temporary file of cel's folder that only the program's user can open while it is written
// (whatever the umask), given wzor's permissions and group once complete (the group's
// rights dropped when the user may not give the copy that group), then renamed over cel.
// pisz writes the contents: the empty text, else the reason. The empty text on success,
// else the reason; a failure leaves cel as it was and no temporary file behind.
QString zapiszJakPlik(const QString &cel, const QString &wzor, const std::function<QString(QFileDevice &)> &pisz);

// Parts of a connection string: "host:/path", "host/port:/path" or a bare path (a drive
// letter "C:\..." is part of the path).
QString hostPolaczenia(const QString &serwer);
QString plikPolaczenia(const QString &serwer);
// The connection string with its file replaced, the host kept.
QString zmienPlikPolaczenia(const QString &serwer, const QString &plik);
// True when the database file lies on this computer: embedded, or a server reached on
// this computer's own name or the loopback address.
bool bazaNaTymKomputerze(const QString &serwer);

// File name of a path ("\" and "/" both separate folders).
QString nazwaPlikuSciezki(const QString &sciezka);

// Copies the database of the connection string into the file cel (overwritten).
// Returns the empty text on success, else the reason. A database on another computer is
// refused: its file cannot be read from here. The caller holds the copy's function lock
// (kBlokKopiaArchiwum): a database found frozen is then one a killed copy left behind,
// and it is let go first.
QString KopiujBazeDanych(const QString &serwer, const QString &cel);

// The archive file named by the user for a database reached through a server (serwer: its
// connection string): a bare name lies in the server's folder of the working database; a
// path ("../x", "/elsewhere/x") must lead into that very folder. The empty text when it
// leads anywhere else.
QString plikNaSerwerze(const QString &serwer, const QString &nazwa);

// What lies at the server path cel of the server of the connection string, found without
// opening it (a file there stays byte for byte as it was), in *stan. The empty text when the
// server told, else the engine's reason.
QString stanPlikuNaSerwerze(const QString &serwer, const QString &cel, fb::PathState *stan);

// The archive of a database reached through a server, made by the server itself: a backup of
// the database restored into cel (a server path), streamed through this program, so no
// backup file is left anywhere; the file is the server's and belongs to the program's user,
// so every computer can make it and open it again. An existing cel is replaced only with
// zastap. The empty text on success, else the engine's reason.
QString KopiujBazeNaSerwerze(const QString &serwer, const QString &cel, bool zastap);

// The database frozen for a file copy (ALTER DATABASE BEGIN BACKUP) for the lifetime of
// the object, and let go (END BACKUP) on every path, a failed copy included.
class ZamrozenieBazy {
public:
    explicit ZamrozenieBazy(const QSqlDatabase &db);
    ~ZamrozenieBazy();
    ZamrozenieBazy(const ZamrozenieBazy &) = delete;
    ZamrozenieBazy &operator=(const ZamrozenieBazy &) = delete;
    // Why the database could not be frozen; empty when it is.
    const QString &blad() const { return m_blad; }
    // Lets the database go now; the error text, empty on success (or when not frozen).
    QString zakoncz();

private:
    QSqlDatabase m_db;
    QString m_blad;
    bool m_zamrozona = false;
};

// MON$BACKUP_STATE of the database: 0 normal, 1 frozen, 2 merging; -1 when it cannot be
// read (the reason in blad).
int stanKopiiBazy(const QSqlDatabase &db, QString *blad = nullptr);
// Ends a frozen state of the database (END BACKUP); nothing when it is normal. Only for a
// holder of the copy's function lock, or when no computer holds it. The error text, empty
// on success.
QString zakonczZawieszonaKopie(const QSqlDatabase &db);
// Start-up, before this computer's locks are deleted: when it left a copy's function lock
// behind (its copy was killed) and no other computer holds one, the frozen state that
// copy left is ended. The error text, empty on success or when there was nothing to do.
QString PorzadkujPoPrzerwanejKopii(const QSqlDatabase &db, const QString &komputer);

// Clears the backup state in the header page of a database file image (its first bytes);
// false when the bytes are no database header.
bool oczyscStanKopii(char *naglowek, qint64 rozmiar);

// Writes the archive alias to aliases.ini: the working alias's connection string with
// the file replaced by plik, the user name and the language driver. Returns the error
// text, empty on success.
QString ZapiszAliasArchiwum(const QString &aliasRoboczy, const QString &plik);

} // namespace brym
