#pragma once
// What the fuzz targets of the employment data file and the structure file share with the
// seed writer: the line layout read from an input's first byte, the sample lines and
// structure files written with the project's own writers, and the tree the structure
// reader's inputs are imported into.

#include "core/structure/PlikStruktury.h"
#include "platform/Cp1250.h"
#include "records/transfer/PlikZatrudnienia.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>

namespace brym::fuzz {

inline const QStringList &formatyDaty()
{
    static const QStringList formaty{QStringLiteral("yyyy-MM-dd"), QStringLiteral("dd.MM.yyyy"),
                                     QStringLiteral("dd-MM-yyyy")};
    return formaty;
}

// An employment line's layout from one byte: bits 0-2 the identifiers in use, bits 3-4 the
// identifier of persons, bit 5 the extended data, bits 6-7 the date format.
inline UkladPliku ukladZBajtu(uint8_t b)
{
    UkladPliku u;
    u.identPracow = b & 7;
    u.unikPracow = (b >> 3) & 3;
    u.operacyjni = b & 0x20;
    u.formatDaty = formatyDaty().value((b >> 6) % formatyDaty().size());
    return u;
}

inline uint8_t bajtUkladu(int identPracow, int unikPracow, bool operacyjni, int format)
{
    return uint8_t(identPracow | unikPracow << 3 | (operacyjni ? 0x20 : 0) | format << 6);
}

// A person on a station as the export writes it, in the layout.
inline QString wierszZatrudnienia(const UkladPliku &u, const QStringList &kody, bool zwolniony)
{
    WierszDanych w;
    w.kody = kody;
    const QDate urodzony(1980, 5, 17);
    const QDate zatrudniony(2020, 2, 1);
    const std::pair<int, QString> pola[] = {
        {pole::NEP, QStringLiteral("N-1001")},     {pole::Nazwisko, QStringLiteral("Wiśniewska")},
        {pole::Imie, QStringLiteral("Zofia")},     {pole::Pesel, QStringLiteral("80051712345")},
        {pole::Plec, QStringLiteral("2")},         {pole::ImOjca, QStringLiteral("Jan")},
        {pole::DataUr, urodzony.toString(u.formatDaty)}, {pole::MiejsceUr, QStringLiteral("Łódź")},
        {pole::DataZatr, zatrudniony.toString(u.formatDaty)},
        {pole::DataZak, zwolniony ? QDate(2023, 12, 31).toString(u.formatDaty) : QString()},
        {pole::KodZawodu, QStringLiteral("721306")}, {pole::NIP, QStringLiteral("1234563218")},
        {pole::KodPocz, QStringLiteral("90-001")},  {pole::Miejscow, QStringLiteral("Łódź")},
        {pole::Wojew, QStringLiteral("łódzkie")},   {pole::Ulica, QStringLiteral("Piotrkowska")},
        {pole::NrUl, QStringLiteral("12a")},        {pole::NrMiesz, QStringLiteral("4")},
        {pole::TypDok, QStringLiteral("1")},        {pole::NrDok, QStringLiteral("ABC123456")},
        {pole::TypPrac, QStringLiteral("3")},       {pole::StopSl, QStringLiteral("starszy inspektor")},
        {pole::KompSlBhp, QStringLiteral("1")},     {pole::TypSlBhp, QStringLiteral("2")},
    };
    for (const auto &[nr, tekst] : pola)
        w.ustaw(nr, tekst);
    return zapiszWiersz(w, u);
}

// Seeds of the employment line target: the layout byte and a line the export writes, in
// several layouts, and lines the reader must refuse.
inline QList<QByteArray> probkiZatrudnienia()
{
    QList<QByteArray> probki;
    const struct {
        int ident, unik;
        bool operacyjni;
        int format;
    } uklady[] = {{1, 1, false, 0}, {7, 3, true, 1}, {2, 2, false, 2}, {5, 1, true, 0}};
    for (const auto &k : uklady) {
        const uint8_t b = bajtUkladu(k.ident, k.unik, k.operacyjni, k.format);
        const UkladPliku u = ukladZBajtu(b);
        for (const QStringList &kody : {QStringList{QStringLiteral("ZAKŁAD"), QStringLiteral("W1"), QStringLiteral("S1")},
                                        QStringList{}})
            probki << char(b) + wierszZatrudnienia(u, kody, !kody.isEmpty()).toUtf8();
    }
    const UkladPliku u = ukladZBajtu(bajtUkladu(1, 1, false, 0));
    QStringList siedemnascie;
    for (int i = 0; i < 17; ++i)
        siedemnascie << QStringLiteral("K%1").arg(i);
    probki << char(bajtUkladu(1, 1, false, 0)) + wierszZatrudnienia(u, siedemnascie, false).toUtf8();
    probki << char(bajtUkladu(1, 1, false, 0)) + wierszZatrudnienia(u, {QStringLiteral("S1")}, false).toUtf8() + "|,";
    return probki;
}

// Letters of Europe's Latin alphabets whose UTF-8 is read as UTF-8 wherever they stand: none
// of them is in Windows-1250 a pair of letters a name holds ("ê" is "ĂŞ", "č" is "ÄŤ", "à" is
// "Ă" and a no-break space: those are left out).
inline const QString &literyUtf8()
{
    static const QString litery = QStringLiteral("ąćęłńóśźżĄĆĘŁŃÓŚŹŻäöüßÄÖÜáďéěíňřšťúůýžÁČĎÉĚÍŇŘŠŤÚŮÝŽőűŐŰ"
                                                 "ăâîșțĂÂÎȘȚşţŞŢėįųūĖĮŲŪđĐñÑçÇøØåÅæÆõÕ");
    return litery;
}

// Names whose bytes in one encoding are often a text of the other: ê, č, à, Ġ, the letters of
// Latin Extended-B and Extended Additional, the signs names hold (´ · ª ’ and a no-break
// space) in UTF-8, and Windows-1250 capitals that are valid UTF-8 ("MÍŠEK", "BĚŁA WODA",
// "Gęś" and a no-break space). Left out are the twins whose bytes are a name of either
// encoding alike ("FARRUĠIA" is "FARRUÄ IA", "SVÄ ANNA" is "SVĠANNA", "PÄŤ" is "Pč"): nothing
// tells them apart among lines of the other encoding. The last, "KÖÖRÄ ANNA", is in
// Windows-1250 UTF-8 with stray bytes too ("KÖÖRĠANNA"): a line of it tells nothing alone.
inline const QStringList &nazwyObuKodowan()
{
    static const QStringList nazwy = {
        QStringLiteral("Têtu"), QStringLiteral("Pêcheux"), QStringLiteral("Fàbregas"), QStringLiteral("Lê"),
        QStringLiteral("Hà"), QStringLiteral("Phạm"), QStringLiteral("PHẠM"), QStringLiteral("Dương"),
        QStringLiteral("DƯƠNG"), QStringLiteral("Nguyễn"), QStringLiteral("Trần"), QStringLiteral("Đặng"),
        QStringLiteral("Əliyev"), QStringLiteral("Məmmədov"), QStringLiteral("ǅamonja"), QStringLiteral("ĳzerman"),
        QStringLiteral("Lǚ"), QStringLiteral("D´Angelo"), QStringLiteral("O´NEILL"), QStringLiteral("GIL·LABERT"),
        QStringLiteral("Mª Carmen"), QStringLiteral("O’Brien"), QStringLiteral("Farruġia"), QStringLiteral("ĠORĠ"),
        QStringLiteral("Borġ"), QStringLiteral("Ħabib"), QStringLiteral("Černý"), QStringLiteral("ČERNÝ"),
        QStringLiteral("Dvořák"), QStringLiteral("Müller"), QStringLiteral("WEIß"), QStringLiteral("Erdős"),
        QStringLiteral("Țurcanu"), QStringLiteral("Ştefan"), QStringLiteral("Łuczak"), QStringLiteral("ŹRÓDLANA"),
        QStringLiteral("Żółć"), QStringLiteral("Šťastný"), QStringLiteral("KOWALSKI\u00A0JAN"), QStringLiteral("Шевченко"),
        QStringLiteral("MÍŠEK"), QStringLiteral("PÓŁTORAK"), QStringLiteral("RÂŞNOV"), QStringLiteral("RĂŞINARI"),
        QStringLiteral("PÄŤKO"), QStringLiteral("DĹŽKA"), QStringLiteral("BĚŁA WODA"), QStringLiteral("Gęś\u00A0Nowak"),
        QStringLiteral("WĘŁNA"), QStringLiteral("ARAMĂ\u00A0NOUĂ"), QStringLiteral("Nowak"), QStringLiteral("ANNA"),
        QStringLiteral("KÖÖRÄ\u00A0ANNA"),
    };
    return nazwy;
}

// Seeds of the target of the file as the import reads it: the layout byte, the mode byte
// (even: the bytes of a file) and files the export writes in each encoding, files of mixed
// lines and stray bytes, and texts to be written (odd mode bytes).
inline QList<QByteArray> probkiImportu()
{
    const uint8_t b = bajtUkladu(1, 1, false, 0);
    const UkladPliku u = ukladZBajtu(b);
    const QString linia = wierszZatrudnienia(u, {QStringLiteral("ZAKŁAD"), QStringLiteral("S1")}, false);
    const QString obca = QStringLiteral("S1,|,Müller,Jürgen,80051712345,1,,1980-05-17,Weiß,2020-02-01");
    const QByteArray pliki[] = {
        (linia + "\r\n" + obca + "\r\n").toUtf8(),
        "\xEF\xBB\xBF" + (obca + "\n").toUtf8(),
        toWindows1250(linia + "\r\n" + obca + "\r\n"),
        toWindows1250(QStringLiteral("S1,|,MÍŠEK,PÓŁTORAK,RÂŞNOV\r\n")),
        (linia + "\n").toUtf8() + toWindows1250(QStringLiteral("Źródlana\n")) + QStringLiteral("Țurcanu").toUtf8() + "\xA0\n",
        (obca + "\n").toUtf8() + "O\x92" "Brien\n" + QStringLiteral("Ślęża").toUtf8() + "\xED\xA0\xBD\xED\xB8\x80\n",
        QStringLiteral("Wąż,Żęta\nШевченко,Taras,S1\n").normalized(QString::NormalizationForm_D).toUtf8(),
    };
    QList<QByteArray> probki;
    for (const QByteArray &plik : pliki)
        probki << QByteArray(1, char(b)) + '\0' + plik;
    for (const char tryb : {'\x01', '\x03', '\x05', '\x07'})
        probki << QByteArray(1, char(b)) + tryb + QByteArray("\x40\x81\x05\x1e\x33\x9c\x1d\x40\x07\xfe\x62\x1c\x90");
    // Lines of names (mode 0x09): a file of each encoding, one of a byte-order mark, one of
    // both encodings line by line, "KÖÖRÄ ANNA" among Windows-1250.
    for (const QByteArray &nazwy : {QByteArray("\x00\x02\x00\x01\x02\x02\x03\x04\x05\x02\x06\x07\x08", 13),
                                    QByteArray("\x00\x06\x28\x29\x2a\x06\x2b\x2c\x2d\x06\x2e\x2f\x30", 13),
                                    QByteArray("\x01\x02\x0c\x0d\x0e\x02\x0f\x10\x11\x02\x12\x13\x14", 13),
                                    QByteArray("\x00\x00\x00\x04\x28\x00\x15\x04\x2e\x01\x16\x17\x06\x31\x32", 15),
                                    QByteArray("\x00\x04\x34\x04\x28\x14\x23", 7)})
        probki << QByteArray(1, char(b)) + '\x09' + nazwy;
    return probki;
}

// A small structure: a plant with two departments, stations in each, a second top level.
inline QList<PlikStruktury::Element> drzewoProbne()
{
    using PlikStruktury::Element;
    const QDateTime d(QDate(2015, 3, 1), QTime(0, 0));
    return {
        Element{1, 0, 0, 0, QStringLiteral("ZAKŁAD"), QStringLiteral("Zakład główny"), d},
        Element{2, 1, 1, 0, QStringLiteral("W1"), QStringLiteral("Wydział, mechaniczny"), d},
        Element{3, 2, 2, 1, QStringLiteral("S1"), QStringLiteral("Tokarz"), d},
        Element{4, 2, 2, 1, QStringLiteral("S2"), QStringLiteral("Frezer"), d.addDays(40)},
        Element{5, 1, 1, 0, QStringLiteral("W2"), QStringLiteral("Wydział lakierni"), d},
        Element{6, 5, 2, 1, QStringLiteral("S3"), QStringLiteral("Lakiernik"), d},
        Element{7, 0, 0, 0, QStringLiteral("FILIA"), QStringLiteral("Filia"), d.addYears(2)},
    };
}

} // namespace brym::fuzz
