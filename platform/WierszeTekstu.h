#pragma once
// Lines of a text file that came from outside (the employment data file, the structure
// file). The files are written in Windows-1250, the system's code page; UTF-8 comes from
// newer tools. The encoding is decided once per file, never per line: a line of Windows-1250
// can be valid UTF-8 by chance ("ÓŁ" is the bytes of a Cyrillic letter), so a file is UTF-8
// only when it is valid UTF-8 throughout and is not one whose every byte above 127 is a
// Polish letter of Windows-1250 (a file with a byte-order mark is UTF-8 whenever valid).
// Any other file is read as Windows-1250, and a line of it that holds what can only be a
// UTF-8 Polish letter is refused rather than read garbled.
//
// A line is refused, with its reason, when a byte decodes to nothing, when it holds a
// control character (C0, DEL, C1) or a format character no name holds (zero-width and
// direction marks, the line and paragraph separators; the soft hyphen passes), or when it
// is longer than kNajdluzszyWiersz bytes: such text would otherwise be written over good
// values in the database. A line too long is never held whole, only its start.

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;

namespace brym {

// No line of the files is longer than a few kilobytes.
inline constexpr qsizetype kNajdluzszyWiersz = 64 * 1024;
// What is kept of a longer line, to show it in a listing of refused lines.
inline constexpr qsizetype kPoczatekDlugiegoWiersza = 200;

struct WierszTekstu {
    QString tekst;   // the line without its line break (as far as it could be decoded)
    QString blad;    // why the line is refused; empty when it is good
    // A line of nothing but blanks (spaces, tabs): skipped by the readers.
    bool pusty() const { return tekst.trimmed().isEmpty() && blad.isEmpty(); }
};

struct OdczytWierszy {
    QList<WierszTekstu> wiersze;
    bool bladOdczytu = false; // the device failed before its end: wiersze are those before
};

// The lines of the device read to its end, split at LF (a CR before it dropped), a UTF-8
// byte-order mark at the start dropped; a line break ending the bytes starts no further line.
// Tabs at the start of a line are allowed only with wiodaceTabulatory (the structure file's
// indentation).
OdczytWierszy czytajWiersze(QIODevice &wejscie, bool wiodaceTabulatory = false);
// The same over bytes in memory.
QList<WierszTekstu> dekodujWiersze(const QByteArray &bajty, bool wiodaceTabulatory = false);

// Why the text may not stand in a line of the files: the reason for its first control or
// format character (as above; a tab too), or empty when it holds none.
QString zakazanyZnak(QStringView tekst);

// The line with control and format characters shown as U+FFFD, so that a listing of refused
// lines keeps one line per entry.
QString widocznyWiersz(const QString &tekst);

} // namespace brym
