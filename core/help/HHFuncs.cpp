/*
 * Keeps the help layer's process-wide state (program folder, arguments, debug flag and log file)
 * in one lazily built static, which Inicjuj sets up and Zakoncz clears. Help requests go through
 * HHHelpContext, which builds a path with FormPath and hands it to ShowContext. In mode 0
 * ShowContext asks the built-in viewer window; in modes 1 and 2 it starts the viewer program named
 * in the settings file. Each step writes a line to the debug log when debugging is on, and
 * HHShowError turns error codes into warning text.
 */
#include "core/help/HHFuncs.h"

#include "core/settings/TMyIniFile.h"
#include "core/help/OknoPomocy.h"
#include "platform/Dialogs.h"
#include "platform/Messages.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QSysInfo>
#include <QTextStream>
#include <QUrl>
#include <memory>

namespace brym::hh {

namespace {

const QString kNazwaLogu = QStringLiteral("HHDebug.txt");

// The debug log; every failure to write is ignored.
class TDLogFile {
public:
    // Starts the log in the first folder where it can be created.
    bool otworz(const QStringList &foldery)
    {
        // Folders are tried in the given order; the first one where the file opens for writing is
        // kept, and an older log there is truncated.
        for (const QString &folder : foldery) {
            auto plik = std::make_unique<QFile>(QDir(folder).filePath(kNazwaLogu));
            if (plik->open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
                // Ownership moves only after a successful open, so a failed attempt leaves the log
                // closed.
                m_plik = std::move(plik);
                return true;
            }
        }
        return false;
    }
    void zamknij() { m_plik.reset(); }
    bool otwarty() const { return m_plik != nullptr; }
    QString sciezka() const { return m_plik ? QFileInfo(*m_plik).absoluteFilePath() : QString(); }
    void pisz(const QString &linia)
    {
        if (!m_plik)
            return;
        m_plik->write(linia.toUtf8());
        m_plik->write("\n");
        // Each line is flushed at once, so it is already in the file before the caller's next step
        // runs.
        m_plik->flush();
    }

private:
    std::unique_ptr<QFile> m_plik;
};

// All the state shared by the free functions: debugowanie gates Log, and log holds the file only
// when one could be opened.
struct Globalne {
    QString folderProgramu;
    QStringList argumenty;
    bool debugowanie = false;
    TDLogFile log;
};

Globalne &globalne()
{
    // Built on first use, so a call made before Inicjuj sees an empty folder, debugging off and no
    // log.
    static Globalne g;
    return g;
}

void naglowek(const QStringList &argumenty)
{
    Globalne &g = globalne();
    const QLocale locale;
    // Without an application object the program path cannot be asked for, so it is left empty.
    const QString program = QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
    g.log.pisz(QStringLiteral("!Log File:             %1").arg(g.log.sciezka()));
    g.log.pisz(QStringLiteral("!Date:                 %1")
                   .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
    g.log.pisz(QStringLiteral("!Operating System:      %1 %2 (Build %3) %4")
                   .arg(QSysInfo::kernelType(), QSysInfo::kernelVersion(), QSysInfo::buildAbi(),
                        QSysInfo::prettyProductName()));
    g.log.pisz(QStringLiteral("!Locale:               %1").arg(locale.name()));
    // Always the program's own ".", whatever the locale's separator is.
    g.log.pisz(QStringLiteral("!Decimal Separator:    %1").arg(QLatin1Char('.')));
    g.log.pisz(QStringLiteral("!EXE Path =          %1").arg(program));
    g.log.pisz(QStringLiteral("!EXE Version =       %1").arg(QCoreApplication::applicationVersion()));
    g.log.pisz(QStringLiteral("!Cmdline Param(s) =  %1").arg(argumenty.join(QLatin1Char(' '))));
    g.log.pisz(QStringLiteral("!Run Path =          %1").arg(QDir::currentPath()));
    g.log.pisz(QStringLiteral("!Module Path =       %1").arg(g.folderProgramu));
    g.log.pisz(QStringLiteral("!Help Viewer =       Qt Help %1").arg(QString::fromLatin1(qVersion())));
}

} // namespace

void Inicjuj(const QString &folderProgramu, const QStringList &argumenty)
{
    Globalne &g = globalne();
    // Closing first means a second call starts a fresh log instead of keeping the old file.
    g.log.zamknij();
    g.folderProgramu = folderProgramu;
    g.argumenty = argumenty;
    // The marker file is checked first; the arguments can only turn debugging on, never off.
    g.debugowanie = QFileInfo::exists(QDir(folderProgramu).filePath(QStringLiteral("debug.debug")));
    for (const QString &a : argumenty)
        if (a.compare(QLatin1String("/debug"), Qt::CaseInsensitive) == 0
            || a.compare(QLatin1String("-debug"), Qt::CaseInsensitive) == 0)
            g.debugowanie = true;
    // The header is written only when a log opened. If both folders fail, debugging stays on, but
    // Log writes nothing because pisz finds no file.
    if (g.debugowanie && g.log.otworz({folderProgramu, QDir::tempPath()}))
        naglowek(argumenty);
}

void Zakoncz()
{
    globalne().log.zamknij();
    globalne().debugowanie = false;
}

bool Debugowanie() { return globalne().debugowanie; }

QString PlikLogu() { return globalne().log.sciezka(); }

void Log(const QString &linia)
{
    if (globalne().debugowanie)
        globalne().log.pisz(linia);
}

QString NazwaPolecenia(int polecenie)
{
    QString nazwa;
    switch (polecenie) {
    case 1: nazwa = QStringLiteral("HELP_CONTEXT"); break;
    case 2: nazwa = QStringLiteral("HELP_QUIT"); break;
    case 3: nazwa = QStringLiteral("HELP_INDEX or HELP_CONTENTS"); break;
    case 4: nazwa = QStringLiteral("HELP_HELPONHELP"); break;
    case 5: nazwa = QStringLiteral("HELP_SETINDEX or HELP_SETCONTENTS"); break;
    case 8: nazwa = QStringLiteral("HELP_CONTEXTPOPUP"); break;
    case 9: nazwa = QStringLiteral("HELP_FORCEFILE"); break;
    case 10: nazwa = QStringLiteral("HELP_CONTEXTMENU"); break;
    case 11: nazwa = QStringLiteral("HELP_FINDER"); break;
    case 12: nazwa = QStringLiteral("HELP_WM_HELP"); break;
    case 13: nazwa = QStringLiteral("HELP_SETPOPUP_POS"); break;
    case 257: nazwa = QStringLiteral("HELP_KEY"); break;
    case 258: nazwa = QStringLiteral("HELP_COMMAND"); break;
    case 261: nazwa = QStringLiteral("HELP_PARTIALKEY"); break;
    case 513: nazwa = QStringLiteral("HELP_MULTIKEY"); break;
    case 515: nazwa = QStringLiteral("HELP_SETWINPOS"); break;
    default: nazwa = QStringLiteral("??"); break;
    }
    // For example, 258 gives "HELP_COMMAND (258)".
    return nazwa + QStringLiteral(" (") + QString::number(polecenie) + QLatin1Char(')');
}

QString FormPath(const QString &plik, const QString &temat, const QString &okno, int prefiks)
{
    // "%20" is the only escape undone here; any other percent escape stays as given.
    auto oczysc = [](QString s) { return s.replace(QStringLiteral("%20"), QStringLiteral(" ")).trimmed(); };
    QString sciezka = oczysc(plik);
    QString t = oczysc(temat);
    if (!t.isEmpty()) {
        // Example: file "a.chm", topic "dir\t.htm", window "main" and prefix 1 give
        // "mk:@MSITStore:a.chm::/dir/t.htm>main".
        t.replace(QLatin1Char('\\'), QLatin1Char('/'));
        if (!t.startsWith(QLatin1Char('/')))
            t.prepend(QLatin1Char('/'));
        sciezka += QStringLiteral("::") + t;
    }
    const QString o = oczysc(okno);
    if (!o.isEmpty())
        sciezka += QLatin1Char('>') + o;
    // The prefix is added last, so it goes in front of the whole path, topic and window included.
    if (prefiks == kPrefiksMkMsitStore)
        sciezka.prepend(QStringLiteral("mk:@MSITStore:"));
    else if (prefiks == kPrefiksMsIts)
        sciezka.prepend(QStringLiteral("ms-its:"));
    return sciezka;
}

int HHHelpContext(const QString &plik, int kontekst, const QString &okno, int tryb)
{
    Log(QStringLiteral("HHHelpContext(\"%1\", %2, \"%3\", %4)").arg(plik).arg(kontekst).arg(okno).arg(tryb));
    // No topic is passed, so the path holds only the file and the window; mode 2 gets the
    // mk:@MSITStore: prefix and every other mode gets none.
    const QString sciezka = FormPath(plik, QString(), okno, tryb == kTrybHH ? kPrefiksMkMsitStore : kBezPrefiksu);
    return ShowContext(sciezka, kontekst, tryb);
}

QString ProgramPodgladu(int tryb)
{
    // With no settings file, or for any mode other than 1 or 2, there is no external viewer.
    if (!MyIniFile || (tryb != kTrybKeyHH && tryb != kTrybHH))
        return {};
    const QString wartosc =
        MyIniFile->CzytajStr(QStringLiteral("GLOBAL"), tryb == kTrybKeyHH ? QStringLiteral("KeyHH") : QStringLiteral("HH"))
            .trimmed();
    // A value equal to the settings file's missing-key marker counts as unset.
    if (wartosc.isEmpty() || wartosc == QLatin1String(TMyIniFile::kBrakKlucza))
        return {};
    // A value containing "/" is taken as a path and must name an existing file; any other value is
    // looked up on the search path, which gives empty when nothing is found.
    if (wartosc.contains(QLatin1Char('/')))
        return QFileInfo(wartosc).isFile() ? wartosc : QString();
    return QStandardPaths::findExecutable(wartosc);
}

int ShowContext(const QString &sciezka, int kontekst, int tryb)
{
    Log(QStringLiteral("ShowContext(\"%1\", %2)").arg(sciezka).arg(kontekst));
    int wynik = 0;
    if (tryb == kTrybPodglad) {
        switch (OknoPomocy::pokaz(sciezka, kontekst)) {
        case OknoPomocy::Pokazany: wynik = 0; break;
        // A missing or unreadable help file and a missing topic get separate codes; a shown page
        // gives 0.
        case OknoPomocy::BrakPliku: wynik = kBrakPodgladu; break;
        case OknoPomocy::BrakTematu: wynik = kBrakTematu; break;
        }
    } else {
        const QString program = ProgramPodgladu(tryb);
        if (program.isEmpty()) {
            // The mode picks the code: 2 for mode 1 and 3 for mode 2. An unknown mode also reaches
            // this branch through the empty program and gets 3.
            wynik = tryb == kTrybKeyHH ? kBrakKeyHH : kBrakHH;
        } else {
            // KeyHH gets "-win" and "-#mapid" before the number and the path; HH gets only
            // "-mapid".
            const QStringList parametry = tryb == kTrybKeyHH
                ? QStringList{QStringLiteral("-win"), QStringLiteral("-#mapid"), QString::number(kontekst), sciezka}
                : QStringList{QStringLiteral("-mapid"), QString::number(kontekst), sciezka};
            // A failed start is only logged; the result stays 0, so the caller shows no error.
            if (!Dialogs::startProgram(program, parametry))
                Log(QStringLiteral("Function ShellExecute(%1)\rReturned: %2")
                        .arg(program + QLatin1Char(' ') + parametry.join(QLatin1Char(' ')), QStringLiteral("failed")));
        }
    }
    Log(QStringLiteral("  returned - %1").arg(wynik));
    return wynik;
}

QString TekstBledu(int kod)
{
    switch (kod) {
    // Codes 1 to 3 match kBrakPodgladu, kBrakKeyHH and kBrakHH; kBrakTematu (4) falls to the
    // default text.
    case 1: return QStringLiteral("MS Html Help is not installed on this PC.");
    case 2: return QStringLiteral("System file KeyHH.EXE was not found in the Windows folder.");
    case 3: return QStringLiteral("System file HH.EXE was not found in the Windows folder.");
    default: return QStringLiteral("Unknown error returned by HHHelpContext");
    }
}

void HHShowError(int kod)
{
    // 0 means success, so nothing is logged or shown.
    if (kod == 0)
        return;
    const QString tekst = TekstBledu(kod);
    Log(QStringLiteral("HHShowError(%1), \"%2\"").arg(kod).arg(tekst));
    Messages::warning(tekst);
}

// Deletes the single viewer window, if there is one; its destructor deletes the help engine with
// it.
void HHCloseAll() { OknoPomocy::zamknijWszystkie(); }

} // namespace brym::hh
