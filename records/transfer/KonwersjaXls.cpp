/*
 * Converts a workbook in a child process and also implements that child's side. KonwertujXlsOsobno
 * starts the program with memory and core limits set between fork and exec. It polls the program
 * every 50 ms and feeds its standard output to OdczytKonwersji, which parses the P, L and K lines.
 * The lines are kept only after a normal zero exit with the end mark last. konwersjaXlsProcesu
 * runs in the child: it calls KonwertujXls and writes that output.
 */
#include "records/transfer/KonwersjaXls.h"

#include "records/transfer/SkoroszytXls.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>

#include <cstdio>
#include <sys/resource.h>

namespace brym {

ProgramKonwersjiXls &programKonwersjiXls()
{
    // One shared settings object for the whole program; KonwertujXlsOsobno copies it when a run
    // starts, so later changes do not affect that run.
    static ProgramKonwersjiXls program;
    return program;
}

QString sciezkaProgramuKonwersjiXls()
{
    const QString ustawiony = programKonwersjiXls().program;
    if (!ustawiony.isEmpty())
        return ustawiony;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QString::fromLatin1(kProgramKonwersjiXls));
}

namespace {

// Reads the conversion program's output line by line as it comes.
class OdczytKonwersji {
public:
    explicit OdczytKonwersji(const std::function<void(int, int)> &postep) : m_postep(postep) {}

    // A partial line waits in m_bufor for its newline. For example, chunks "P 1" then "0 5\nK"
    // give one line "P 10 5", and "K" stays buffered until its own newline arrives.
    void dopisz(const QByteArray &bajty)
    {
        m_bufor += bajty;
        qsizetype koniec;
        while ((koniec = m_bufor.indexOf('\n')) >= 0) {
            wiersz(m_bufor.left(koniec));
            m_bufor.remove(0, koniec + 1);
        }
    }
    // Needs the end mark and no unfinished bytes after it; a K still lacking its newline counts as
    // not ended.
    bool zakonczony() const { return m_koniec && m_bufor.isEmpty(); }
    const QStringList &linie() const { return m_linie; }

private:
    // After the first malformed line, or any line after K, m_bledny stays set and every later line
    // is ignored. A progress line without exactly two numbers is skipped rather than treated as an
    // error.
    void wiersz(const QByteArray &w)
    {
        if (m_koniec) { // nothing may follow the end mark
            m_koniec = false;
            m_bledny = true;
        }
        if (m_bledny)
            return;
        if (w.startsWith("L ")) {
            m_linie << QString::fromUtf8(QByteArray::fromBase64(w.mid(2)));
        } else if (w.startsWith("P ")) {
            const QList<QByteArray> liczby = w.mid(2).split(' ');
            if (m_postep && liczby.size() == 2)
                m_postep(liczby[0].toInt(), liczby[1].toInt());
        } else if (w == "K") {
            m_koniec = true;
        } else {
            m_bledny = true;
        }
    }

    std::function<void(int, int)> m_postep;
    QByteArray m_bufor;
    QStringList m_linie;
    bool m_koniec = false;
    bool m_bledny = false;
};

} // namespace

std::optional<QStringList> KonwertujXlsOsobno(const QString &sciezka, const UkladPliku &uklad,
                                              const std::function<void(int, int)> &postep)
{
    const ProgramKonwersjiXls ustawienia = programKonwersjiXls();
    QProcess proces;
    proces.setProgram(sciezkaProgramuKonwersjiXls());
    proces.setArguments(ustawienia.argumenty
                        + QStringList{sciezka, uklad.formatDaty, QString::number(uklad.identPracow),
                                      QString::number(uklad.unikPracow),
                                      uklad.operacyjni ? QStringLiteral("1") : QStringLiteral("0")});
    proces.setStandardInputFile(QProcess::nullDevice());
    proces.setStandardErrorFile(QProcess::nullDevice());
    // Used as both the soft and hard limit, so the child cannot raise it.
    const rlim_t pamiec = rlim_t(ustawienia.limitPamieci);
    proces.setChildProcessModifier([pamiec] {
        // Only async-signal-safe calls between fork and exec.
        const rlimit przestrzen{pamiec, pamiec};
        setrlimit(RLIMIT_AS, &przestrzen);
        const rlimit zrzut{0, 0}; // a crash leaves no core file behind
        setrlimit(RLIMIT_CORE, &zrzut);
    });
    proces.start();
    if (!proces.waitForStarted())
        return std::nullopt;

    OdczytKonwersji odczyt(postep);
    QElapsedTimer czas;
    czas.start();
    for (;;) {
        // Reading after every wait keeps the pipe from filling and stalling the child; the read
        // after the finish picks up its last output.
        const bool skonczony = proces.waitForFinished(50) || proces.state() == QProcess::NotRunning;
        odczyt.dopisz(proces.readAllStandardOutput());
        if (skonczony)
            break;
        if (czas.elapsed() > ustawienia.limitCzasuMs) {
            // Waiting after the kill reaps the process before returning.
            proces.kill();
            proces.waitForFinished();
            return std::nullopt;
        }
    }
    if (proces.exitStatus() != QProcess::NormalExit || proces.exitCode() != 0 || !odczyt.zakonczony())
        return std::nullopt;
    return odczyt.linie();
}

namespace {

void wypisz(const QByteArray &wiersz)
{
    std::fwrite(wiersz.constData(), 1, size_t(wiersz.size()), stdout);
    std::fputc('\n', stdout);
}

} // namespace

int konwersjaXlsProcesu(const QStringList &args)
{
    // Exit code 2 means wrong arguments; 1 means an unreadable workbook or a failed write.
    if (args.size() != 5)
        return 2;
    UkladPliku uklad;
    uklad.formatDaty = args[1];
    uklad.identPracow = args[2].toInt();
    uklad.unikPracow = args[3].toInt();
    uklad.operacyjni = args[4] == QLatin1String("1");
    wypisz("P 0 0");
    std::fflush(stdout);
    int wypisany = -1;
    const std::optional<QStringList> linie = KonwertujXls(args[0], uklad, [&](int wiersz, int wierszy) {
        // A line every hundred rows: enough for the window, little for the pipe.
        if (wypisany >= 0 && wiersz / 100 == wypisany / 100)
            return;
        wypisany = wiersz;
        wypisz("P " + QByteArray::number(wiersz) + ' ' + QByteArray::number(wierszy));
        std::fflush(stdout);
    });
    if (!linie)
        return 1;
    for (const QString &linia : *linie)
        wypisz("L " + linia.toUtf8().toBase64());
    wypisz("K");
    // Exit 0 only when the final flush succeeds and stdout shows no error.
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

} // namespace brym
