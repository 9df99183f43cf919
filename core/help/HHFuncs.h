#pragma once
// Routing of help requests to the help file: forming the path of a topic, showing a context
// in the program's own viewer (mode 0) or through an external viewer command (modes 1 and 2),
// the error texts, closing every help window, and the help layer's debug log "HHDebug.txt".
// Nothing here ever stops the program: a missing help file or viewer is told to the user,
// and a log that cannot be written is left out.

#include <QString>
#include <QStringList>

namespace brym::hh {

// Modes of showing a topic.
enum Tryb { kTrybPodglad = 0, kTrybKeyHH = 1, kTrybHH = 2 };

// Path prefixes of FormPath.
enum Prefiks { kBezPrefiksu = 0, kPrefiksMkMsitStore = 1, kPrefiksMsIts = 2 };

// Help commands of the application's help requests.
constexpr int HELP_CONTEXT = 1;
constexpr int HELP_QUIT = 2;
constexpr int HELP_CONTENTS = 3;
constexpr int HELP_CONTEXTPOPUP = 8;
constexpr int HELP_SETPOPUP_POS = 13;
constexpr int HELP_KEY = 257;

// Error codes of HHHelpContext and ShowContext.
constexpr int kBrakPodgladu = 1; // the help file cannot be shown (missing or not a help file)
constexpr int kBrakKeyHH = 2;
constexpr int kBrakHH = 3;
constexpr int kBrakTematu = 4; // the help file has no page for the context (the "unknown error" text)

// Sets the help layer's globals: the program's folder (the help file and the log live there)
// and the command line after the program name. Debugging is on when "debug.debug" exists in
// the folder or an argument is "/debug" or "-debug" in any case; the log "HHDebug.txt" is then
// started in the folder, or in the temporary folder when none can be created there.
void Inicjuj(const QString &folderProgramu, const QStringList &argumenty);
// Debugging off, no log (for tests).
void Zakoncz();
bool Debugowanie();
// The log file's path; empty when nothing is logged.
QString PlikLogu();
// Writes one line to the log when debugging is on.
void Log(const QString &linia);

// The name of a help command as the log writes it: "HELP_CONTEXT (1)", "?? (99)".
QString NazwaPolecenia(int polecenie);

// Every "%20" becomes a space and each part is trimmed; a topic turns its backslashes into
// "/" and starts with "/" and follows the file after "::"; a window follows after ">";
// prefix 1 puts "mk:@MSITStore:", prefix 2 "ms-its:" in front.
QString FormPath(const QString &plik, const QString &temat, const QString &okno, int prefiks);

// Forms the path of the file (with "mk:@MSITStore:" in mode 2) and shows the context.
int HHHelpContext(const QString &plik, int kontekst, const QString &okno, int tryb);
// Mode 0: the topic of the context in the viewer window (1 when the file cannot be shown);
// mode 1 and 2: the external viewer command (2 or 3 when it is missing). 0 when shown.
int ShowContext(const QString &sciezka, int kontekst, int tryb);
// 0 shows nothing; 1, 2, 3 and any other code show their text (exclamation icon).
void HHShowError(int kod);
// The text of an error code (64914 ... 64917 of the string table).
QString TekstBledu(int kod);
// Closes every help window of the program.
void HHCloseAll();

// The external viewer program of mode 1 or 2: the settings file's key GLOBAL.KeyHH or GLOBAL.HH
// (a path, or a name looked up on the search path); empty when it is not set or not found.
QString ProgramPodgladu(int tryb);

} // namespace brym::hh
