#pragma once
// Lines of a text file that came from outside (the employment data file, the structure
// file): the encoding is decided per line, since files put together from several sources
// mix them. A line that is valid UTF-8 is UTF-8, any other Windows-1250. A line is refused
// when a byte decodes to nothing in Windows-1250 or when it holds a NUL or another control
// character: such text would otherwise be written over good values in the database.

#include <QByteArray>
#include <QList>
#include <QString>

namespace brym {

struct WierszTekstu {
    QString tekst;   // the line without its line break (as far as it could be decoded)
    QString blad;    // why the line is refused; empty when it is good
    // A line of nothing but blanks (spaces, tabs): skipped by the readers.
    bool pusty() const { return tekst.trimmed().isEmpty() && blad.isEmpty(); }
};

// The lines of the bytes, split at LF (a CR before it dropped), a UTF-8 byte-order mark at
// the start dropped; a line break ending the bytes starts no further line. Tabs at the start
// of a line are allowed only with wiodaceTabulatory (the structure file's indentation).
QList<WierszTekstu> dekodujWiersze(const QByteArray &bajty, bool wiodaceTabulatory = false);

// The line with control characters shown as U+FFFD, so that a listing of refused lines keeps
// one line per entry.
QString widocznyWiersz(const QString &tekst);

} // namespace brym
