#include "core/connection/ArchiwumBazy.h"

#include "core/connection/Blokady.h"
#include "core/connection/GlownaBazaDanych.h"
#include "core/settings/SciezkiPlikow.h"
#include "core/settings/TMyIniFile.h"
#include "platform/AliasRegistry.h"
#include "platform/SqlRun.h"
#include "platform/firebird/FbApi.h"
#include "platform/firebird/FbService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSysInfo>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brym {

namespace {

// Position of the colon ending a host prefix, or -1 (a drive letter is no host).
qsizetype koniecHosta(const QString &serwer)
{
    const qsizetype i = serwer.indexOf(QLatin1Char(':'));
    return i > 1 ? i : -1;
}

// The header page: the page type (1) in byte 0, the flags word at offset 42, whose bits
// 0x0C00 hold the backup state (0 normal, 0x0400 frozen, 0x0800 merging).
constexpr qint64 kPolozenieFlag = 42;
constexpr quint16 kMaskaStanuKopii = 0x0C00;
constexpr char kTypNaglowka = 1;

constexpr const char *kPolaczenieKopii = "KartyKopia";

// A connection of its own to the database being copied, removed with the object.
class PolaczenieKopii {
public:
    explicit PolaczenieKopii(const QString &serwer)
    {
        fb::registerDriver();
        QSqlDatabase db = QSqlDatabase::addDatabase(QLatin1String(fb::kDriverName),
                                                    QLatin1String(kPolaczenieKopii));
        db.setDatabaseName(serwer);
        db.setUserName(QLatin1String(kUzytkownikBazy));
        db.setPassword(QLatin1String(kHasloBazy));
        if (!db.open())
            m_blad = db.lastError().text();
    }
    ~PolaczenieKopii()
    {
        {
            QSqlDatabase db = baza();
            db.close();
        }
        QSqlDatabase::removeDatabase(QLatin1String(kPolaczenieKopii));
    }
    QSqlDatabase baza() const { return QSqlDatabase::database(QLatin1String(kPolaczenieKopii), false); }
    const QString &blad() const { return m_blad; }
    // Runs a statement (it commits at once); the error text, empty on success.
    QString wykonaj(const QString &sql) const
    {
        QSqlQuery q(baza());
        return q.exec(sql) ? QString() : q.lastError().text();
    }

private:
    QString m_blad;
};

// Copies the frozen file into the target, as readable as the database and never more.
QString kopiujPlik(const QString &zrodlo, const QString &cel)
{
    QFile wejscie(zrodlo);
    if (!wejscie.open(QIODevice::ReadOnly))
        return wejscie.errorString();
    return zapiszJakPlik(cel, zrodlo, [&](QFileDevice &wyjscie) {
        bool pierwszy = true;
        for (;;) {
            QByteArray blok = wejscie.read(1 << 20);
            if (blok.isEmpty())
                break;
            if (pierwszy && !oczyscStanKopii(blok.data(), blok.size()))
                return QStringLiteral("%1: brak nagłówka bazy danych").arg(zrodlo);
            pierwszy = false;
            if (wyjscie.write(blok) != blok.size())
                return wyjscie.errorString();
        }
        if (wejscie.error() != QFileDevice::NoError)
            return wejscie.errorString();
        return pierwszy ? QStringLiteral("%1: plik jest pusty").arg(zrodlo) : QString();
    });
}

// The reason of the last failed system call on the file plik.
QString bladSystemu(const QString &plik)
{
    return QStringLiteral("%1: %2").arg(plik, qt_error_string(errno));
}

// The mode of a file written as readable as the file of wzorzec and never more: its
// permission bits, and its group where the program's user may give it (the copy's
// descriptor fd); where he may not, a group of other people would read the copy, so the
// group gets no rights.
mode_t uprawnieniaJak(int fd, const struct stat &wzorzec)
{
    mode_t tryb = wzorzec.st_mode & 0777;
    struct stat kopia {};
    if (::fstat(fd, &kopia) != 0 || (kopia.st_gid != wzorzec.st_gid && ::fchown(fd, uid_t(-1), wzorzec.st_gid) != 0))
        tryb &= ~mode_t(S_IRWXG);
    return tryb;
}

} // namespace

QString zapiszJakPlik(const QString &nazwa, const QString &wzor, const std::function<QString(QFileDevice &)> &pisz)
{
    // A link named is followed: its target is replaced, the link stays.
    const QFileInfo info(nazwa);
    const QString cel = info.isSymLink() ? info.symLinkTarget() : nazwa;
    struct stat wzorzec {};
    if (::stat(QFile::encodeName(wzor).constData(), &wzorzec) != 0)
        return bladSystemu(wzor);
    // mkstemp makes the file for its owner alone (0600), whatever the umask: nobody else
    // can open it while it is written, so nobody holds it open once it is readable.
    QByteArray tymczasowy = QFile::encodeName(cel) + ".XXXXXX";
    const int fd = ::mkostemp(tymczasowy.data(), O_CLOEXEC);
    if (fd < 0)
        return bladSystemu(cel);
    QString blad;
    {
        QFile wyjscie;
        if (!wyjscie.open(fd, QIODevice::WriteOnly, QFileDevice::DontCloseHandle))
            blad = wyjscie.errorString();
        else if (blad = pisz(wyjscie); blad.isEmpty() && !wyjscie.flush())
            blad = wyjscie.errorString();
    }
    if (blad.isEmpty() && (::fsync(fd) != 0 || ::fchmod(fd, uprawnieniaJak(fd, wzorzec)) != 0))
        blad = bladSystemu(cel);
    if (::close(fd) != 0 && blad.isEmpty())
        blad = bladSystemu(cel);
    // Only a complete copy replaces the target.
    if (blad.isEmpty() && ::rename(tymczasowy.constData(), QFile::encodeName(cel).constData()) != 0)
        blad = bladSystemu(cel);
    if (!blad.isEmpty())
        ::unlink(tymczasowy.constData());
    return blad;
}

QString hostPolaczenia(const QString &serwer)
{
    const qsizetype i = koniecHosta(serwer);
    return i < 0 ? QString() : serwer.left(i);
}

QString plikPolaczenia(const QString &serwer)
{
    return serwer.mid(koniecHosta(serwer) + 1);
}

QString zmienPlikPolaczenia(const QString &serwer, const QString &plik)
{
    const qsizetype i = koniecHosta(serwer);
    return i < 0 ? plik : serwer.left(i + 1) + plik;
}

bool bazaNaTymKomputerze(const QString &serwer)
{
    QString host = hostPolaczenia(serwer);
    if (host.isEmpty())
        return true;
    host = host.section(QLatin1Char('/'), 0, 0); // without the port
    const QString nazwa = QSysInfo::machineHostName();
    for (const QString &wlasna : {QStringLiteral("localhost"), QStringLiteral("127.0.0.1"),
                                  QStringLiteral("::1"), nazwa, nazwa.section(QLatin1Char('.'), 0, 0)})
        if (!wlasna.isEmpty() && host.compare(wlasna, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString nazwaPlikuSciezki(const QString &sciezka)
{
    return NazwaPliku(sciezka.trimmed());
}

bool oczyscStanKopii(char *naglowek, qint64 rozmiar)
{
    if (rozmiar < kPolozenieFlag + 2 || naglowek[0] != kTypNaglowka)
        return false;
    quint16 flagi;
    std::memcpy(&flagi, naglowek + kPolozenieFlag, sizeof flagi);
    flagi &= quint16(~kMaskaStanuKopii);
    std::memcpy(naglowek + kPolozenieFlag, &flagi, sizeof flagi);
    return true;
}

QString KopiujBazeDanych(const QString &serwer, const QString &cel)
{
    if (!bazaNaTymKomputerze(serwer))
        return QStringLiteral("baza danych znajduje się na innym komputerze (%1)").arg(hostPolaczenia(serwer));
    const PolaczenieKopii polaczenie(serwer);
    if (!polaczenie.blad().isEmpty())
        return polaczenie.blad();
    // The caller holds the copy's function lock: a frozen state found now was left by a
    // copy that never finished (a killed program), and no copy of ours is running.
    QString blad = zakonczZawieszonaKopie(polaczenie.baza());
    if (!blad.isEmpty())
        return blad;
    ZamrozenieBazy zamrozenie(polaczenie.baza());
    if (!zamrozenie.blad().isEmpty())
        return zamrozenie.blad();
    blad = kopiujPlik(plikPolaczenia(serwer), cel);
    // Let go whatever became of the copy (the destructor would, too, but its error counts).
    const QString koniec = zamrozenie.zakoncz();
    return blad.isEmpty() ? koniec : blad;
}

QString plikNaSerwerze(const QString &serwer, const QString &nazwa)
{
    const QString n = nazwa.trimmed();
    const QString plik = plikPolaczenia(serwer);
    // A server path with backslashes only, or a drive letter, is a Windows one (its names
    // without regard to case).
    const bool windows = (plik.contains(QLatin1Char('\\')) && !plik.contains(QLatin1Char('/')))
        || (plik.size() > 2 && plik.at(1) == QLatin1Char(':'));
    const auto ukosniki = [](QString s) { return s.replace(QLatin1Char('\\'), QLatin1Char('/')); };
    const QString katalog = QDir::cleanPath(ukosniki(KatalogPliku(plik)));
    if (n.isEmpty() || katalog.isEmpty())
        return QString();
    const bool absolutna = n.startsWith(QLatin1Char('/')) || n.startsWith(QLatin1Char('\\'))
        || (n.size() > 2 && n.at(1) == QLatin1Char(':') && n.at(0).isLetter());
    const QString sciezka = QDir::cleanPath(absolutna ? ukosniki(n) : katalog + QLatin1Char('/') + ukosniki(n));
    const QString nazwaPliku = NazwaPliku(sciezka);
    if (KatalogPliku(sciezka).compare(katalog, windows ? Qt::CaseInsensitive : Qt::CaseSensitive) != 0
        || nazwaPliku.isEmpty() || nazwaPliku == QLatin1String("..") || nazwaPliku == QLatin1String("."))
        return QString();
    const QString wynik = KatalogPliku(plik) + (windows ? QLatin1Char('\\') : QLatin1Char('/')) + nazwaPliku;
    return wynik;
}

QString stanPlikuNaSerwerze(const QString &serwer, const QString &cel, fb::PathState *stan)
{
    const QSqlError e = fb::probePath(zmienPlikPolaczenia(serwer, cel), QLatin1String(kUzytkownikBazy),
                                      QLatin1String(kHasloBazy), stan);
    if (!e.isValid())
        return QString();
    return e.databaseText().isEmpty() ? e.text() : e.databaseText();
}

QString KopiujBazeNaSerwerze(const QString &serwer, const QString &cel, bool zastap)
{
    const QSqlError blad = fb::copyThroughServer(hostPolaczenia(serwer), QLatin1String(kUzytkownikBazy),
                                                 QLatin1String(kHasloBazy), plikPolaczenia(serwer), cel, zastap);
    if (!blad.isValid())
        return QString();
    return blad.databaseText().isEmpty() ? blad.text() : blad.databaseText();
}

ZamrozenieBazy::ZamrozenieBazy(const QSqlDatabase &db) : m_db(db)
{
    QSqlQuery q(m_db);
    if (q.exec(QStringLiteral("ALTER DATABASE BEGIN BACKUP")))
        m_zamrozona = true;
    else
        m_blad = q.lastError().text();
}

ZamrozenieBazy::~ZamrozenieBazy() { zakoncz(); }

QString ZamrozenieBazy::zakoncz()
{
    if (!m_zamrozona)
        return QString();
    m_zamrozona = false;
    QSqlQuery q(m_db);
    return q.exec(QStringLiteral("ALTER DATABASE END BACKUP")) ? QString() : q.lastError().text();
}

int stanKopiiBazy(const QSqlDatabase &db, QString *blad)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT MON$BACKUP_STATE FROM MON$DATABASE")) || !q.next()) {
        if (blad)
            *blad = q.lastError().text();
        return -1;
    }
    return q.value(0).toInt();
}

QString zakonczZawieszonaKopie(const QSqlDatabase &db)
{
    QString blad;
    const int stan = stanKopiiBazy(db, &blad);
    if (stan < 0)
        return blad;
    if (stan == 0)
        return QString();
    QSqlQuery q(db);
    return q.exec(QStringLiteral("ALTER DATABASE END BACKUP")) ? QString() : q.lastError().text();
}

QString PorzadkujPoPrzerwanejKopii(const QSqlDatabase &db, const QString &komputer)
{
    // One look at the open copy locks: this computer's row and no one else's.
    try {
        QSqlQuery q = sqlRun(db,
                             QStringLiteral("SELECT COALESCE(SUM(IIF(CompName = ?, 1, 0)), 0),"
                                            " COALESCE(SUM(IIF(CompName <> ?, 1, 0)), 0) FROM AdminBlock"
                                            " WHERE RodzBlok = ? AND BIN_AND(FunkBlok, ?) <> 0 AND CzasZak IS NULL"),
                             {komputer, komputer, kRodzajModulu, int(kBlokKopiaArchiwum)});
        if (!sqlNext(q) || q.value(0).toInt() == 0 || q.value(1).toInt() > 0)
            return QString();
    } catch (const SqlFailure &f) {
        return f.text();
    }
    return zakonczZawieszonaKopie(db);
}

QString ZapiszAliasArchiwum(const QString &aliasRoboczy, const QString &plik)
{
    AliasRegistry aliasy;
    QString blad;
    const QString serwer = aliasy.serverName(aliasRoboczy, &blad);
    if (!blad.isEmpty())
        return blad;
    const QString alias = QString::fromLatin1(TMyIniFile::kAliasArchiwum);
    aliasy.remove(alias);
    if (!aliasy.save())
        return aliasy.errorString();
    aliasy.add(alias, zmienPlikPolaczenia(serwer, plik));
    aliasy.setParameter(alias, QStringLiteral("USER NAME"), QStringLiteral("otva"));
    aliasy.setParameter(alias, QStringLiteral("LANGDRIVER"), QStringLiteral("anpolish"));
    if (!aliasy.save())
        return aliasy.errorString();
    return QString();
}

} // namespace brym
