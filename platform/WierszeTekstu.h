#pragma once
// Lines of a text file that came from outside (the employment data file, the structure
// file). The files are written in Windows-1250, the system's code page; UTF-8 comes from
// newer tools. A name is stored exactly as its file meant it, or its line is refused with a
// reason; it is never stored in a reading that is no name.
//
// A line of Windows-1250 can be valid UTF-8 by chance ("MÍŠEK" is "M", a combining mark and
// "EK"; "PÓŁTORAK" holds a Cyrillic letter), and UTF-8 read as Windows-1250 shows pairs no
// name holds ("MĂĽller", "Čšurcanu"). So each line gets a verdict on each reading
// (WierszeTekstu.cpp says how):
// - UTF-8: a name; valid but no name; not valid but a name with its stray bytes taken as
//   Windows-1250 (UTF-8 with a stray byte: "’", "–", a no-break space); not valid.
//   A reading is no name when it holds a letter no alphabet of names holds (the IPA letters
//   of "WĘŁNA"), a combining mark that makes no letter of names, words of two scripts, a sign
//   between two letters but those names hold there (´ · ’ and the hyphens and dashes) or a
//   digit outside ASCII; a small letter outside ASCII before a capital or after two capitals
//   too, unless the line holds evidence of UTF-8 (below);
// - Windows-1250: a name; no name; a byte it does not define. A reading is no name when it
//   holds evidence of UTF-8: a valid sequence that is a letter of the Latin alphabets of names
//   (Latin-1, Latin Extended-A and -B with the digraph letters, Vietnamese "ơ" "ư", "Ə" "ə",
//   the vowels of Latin Extended Additional, the ligatures) or a sign of names (a no-break
//   space, ª º ´ · ’), of three bytes ("áş" is "ạ"), or of two whose Windows-1250 pair no
//   name holds ("Â´", "ĆŹ", "Äł", "Ć°"); names hold only "ĂŞ" before a capital ("RĂŞINARI"),
//   "ÂŞ" before a letter ("RÂŞNOV"), "ÄŤ" after a capital and before no small letter
//   ("PÄŤKO") and a word's last "Ă", "Ä", "Ć", "Ç" or "Č" between a capital and a no-break
//   space before a capital ("SVÄ ANNA", "JANKOVIĆ MARKO"). It is no name too where a letter and a sign inside a word are a
//   frequent sequence of UTF-8 ("Ä…", "â€ž") or a capital follows a small letter ("kĂłł").
// Only the verdicts are kept: a line is decoded once, in the reading it is given. The file's
// encoding is decided once: UTF-8 when it starts with a byte-order mark; else the lines that
// are a name in one encoding only vote (a line of Windows-1250 only when it holds a letter
// above ASCII: a stray "’" has no say), and the file is UTF-8 or Windows-1250 by the majority,
// undecided on a tie (a file without such lines too). One table (kDecyzja) then takes the
// file's encoding and the line's two verdicts to what becomes of the line:
// - in a UTF-8 file, by its mark or by the vote, a line is read as UTF-8 when that reading is
//   a name, whatever its Windows-1250; refused when it is not valid UTF-8 ("bajt o kodzie …
//   błędny w kodowaniu UTF-8"), a name only in Windows-1250 ("litera w kodowaniu Windows-1250
//   w pliku w kodowaniu UTF-8"), a name in neither ("wiersz nieczytelny ani w kodowaniu
//   Windows-1250, ani w UTF-8");
// - in a Windows-1250 file a line is read as Windows-1250 when that reading is a name; else
//   refused: "litera (or znak, when it holds no letter above ASCII) w kodowaniu UTF-8 w pliku
//   w kodowaniu Windows-1250" for valid UTF-8 or UTF-8 with a stray byte, the undefined byte,
//   or a name in neither;
// - in an undecided file a line is read only when it is a name one way only and, as UTF-8,
//   valid; a name both ways ("PÄŤ" is "Pč") is refused as "wiersz czytelny w kodowaniu
//   Windows-1250 i UTF-8", UTF-8 with a stray byte for its byte, a name in neither as such
//   (or for its byte undefined in Windows-1250 when it is no UTF-8 either).
// A reading that is no name is never stored. A line that reads as a name both ways is read in
// its file's encoding: where it stands among lines of the other encoding and its bytes are a
// name of each alike ("FARRUĠIA" is Windows-1250 "FARRUÄ IA"), nothing in the file tells it.
// Only the file's first bytes may carry a byte-order mark: at the start of a later line it
// is a format character like any other.
//
// A line is refused, with its reason, also when a byte decodes to nothing, when it holds a
// control character (C0, DEL, C1), a format character no name holds (zero-width and
// direction marks, the line and paragraph separators, the byte-order mark; the soft hyphen
// passes) or a character above U+FFFF, or when it is longer than kNajdluzszyWiersz bytes
// (such a line has no vote either): such text would otherwise be written over good values in
// the database. A line too long is never held whole, only its start.

#include <QByteArray>
#include <QList>
#include <QString>

#include <iterator>
#include <memory>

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

namespace detail {
struct DaneWierszy;
}

// The lines of a text as they are held: the bytes of each line once (without its line break;
// of a line too long only its start) and one verdict of a few bytes per line, so that a file
// of many short or empty lines costs a few times its size, not objects per line. A line is
// decoded only when its turn comes, into the iterator that stands at it: the lines are walked
// in order (an input range), each step a line's WierszTekstu. Copies share what is held.
class WierszePliku {
public:
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = WierszTekstu;
        using difference_type = std::ptrdiff_t;
        using pointer = const WierszTekstu *;
        using reference = const WierszTekstu &;

        const_iterator() = default;
        reference operator*() const { return m_wiersz; }
        pointer operator->() const { return &m_wiersz; }
        const_iterator &operator++();
        const_iterator operator++(int)
        {
            const_iterator poprzedni = *this;
            ++*this;
            return poprzedni;
        }
        bool operator==(const const_iterator &inny) const { return m_indeks == inny.m_indeks; }
        // The line's number, from 1.
        qsizetype numer() const { return m_indeks + 1; }

    private:
        friend class WierszePliku;
        void dekoduj();

        const detail::DaneWierszy *m_dane = nullptr;
        qsizetype m_indeks = 0; // of the line decoded into m_wiersz
        qsizetype m_od = 0;     // where its bytes start
        qsizetype m_dlugi = 0;  // how many of the lines too long lie before it
        WierszTekstu m_wiersz;
    };

    WierszePliku();
    explicit WierszePliku(std::shared_ptr<const detail::DaneWierszy> dane);

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    const_iterator begin() const;
    const_iterator end() const;
    // Every line decoded at once: for texts of a few lines.
    QList<WierszTekstu> lista() const;
    // Whether some line starts with the ASCII byte bajt (not a line break), found in the
    // bytes without decoding a line: an ASCII byte starts the line's text in every reading.
    bool wierszZaczynaSieOd(char bajt) const;

private:
    std::shared_ptr<const detail::DaneWierszy> m_dane;
};

struct OdczytWierszy {
    WierszePliku wiersze;
    bool bladOdczytu = false; // the device failed before its end: wiersze are those before
};

// The lines of the device read to its end, split at LF (a CR before it dropped), a UTF-8
// byte-order mark at the start dropped; a line break ending the bytes starts no further line.
// Tabs at the start of a line are allowed only with wiodaceTabulatory (the structure file's
// indentation).
OdczytWierszy czytajWiersze(QIODevice &wejscie, bool wiodaceTabulatory = false);
// The same over bytes in memory.
WierszePliku wierszeTekstu(const QByteArray &bajty, bool wiodaceTabulatory = false);
// The same, every line decoded at once: for texts of a few lines.
QList<WierszTekstu> dekodujWiersze(const QByteArray &bajty, bool wiodaceTabulatory = false);

// Why the text may not stand in a line of the files: the reason for its first control or
// format character or character above U+FFFF (as above; a tab too), or empty when it holds
// none. The one rule for the characters of a name, typed or read.
QString zakazanyZnak(QStringView tekst);

// The line with control and format characters shown as U+FFFD, so that a listing of refused
// lines keeps one line per entry (characters above U+FFFF are shown as they are).
QString widocznyWiersz(const QString &tekst);

} // namespace brym
