/*
 * Holds the report engine's table from number to text, built on the first lookup from the message
 * entries and the paper-size names. The paper names are stored under the numbers that
 * RpPaperNameId gives. RpText reads the table, and RpFormat fills a text's %s and %d places from a
 * list of arguments. An unknown number yields an empty text, and RpFormat then yields an empty
 * text as well.
 */
#include "reportengine/base/RpMessages.h"

#include <QHash>

namespace brym {

namespace {

// One message: its number and its UTF-8 text.
struct Entry {
    int id;
    const char *text;
};

// Paper-size names by paper-size value 0..69.
const char *const kPaperNames[70] = {
    "Default size", "Letter 8 1/2 x 11 in", "Letter Small 8 1/2 x 11 in",
    "Tabloid 11 x 17 in", "Ledger 17 x 11 in", "Legal 8 1/2 x 14 in",
    "Statement 5 1/2 x 8 1/2 in", "Executive 7 1/2 x 10 in", "A3 297 x 420 mm",
    "A4 210 x 297 mm", "A4 Small 210 x 297 mm", "A5 148 x 210 mm", "B4 250 x 354 mm",
    "B5 182 x 257 mm", "Folio 8 1/2 x 13 in", "Quarto 215 x 275 mm", "10 x 14 in",
    "11 x 17 in", "Note 8 1/2 x 11 in", "Envelope #9 3 7/8 x 8 7/8",
    "Envelope #10 4 1/8 x 9 1/2", "Envelope #11 4 1/2 x 10 3/8", "Envelope #12 4 3/4 x 11",
    "Envelope #14 5 x 11 1/2", "C sheet 17 x 22 in", "D sheet 22 x 34 in",
    "E sheet 34 x 44 in", "Envelope DL 110 x 220 mm", "Envelope C5 162 x 229 mm",
    "Envelope C3 324 x 458 mm", "Envelope C4 229 x 324 mm", "Envelope C6 114 x 162 mm",
    "Envelope C65 114 x 229 mm", "Envelope B4 (JIS) 250 x 353 mm",
    "Envelope B5 (JIS) 176 x 250 mm", "Envelope B6 176 x 125 mm", "Envelope 110 x 230 mm",
    "Envelope Monarch 3.875 x 7.5 in", "6 3/4 Envelope 3 5/8 x 6 1/2 in",
    "US Std Fanfold 14 7/8 x 11 in", "German Std Fanfold 8 1/2 x 12 in",
    "German Legal Fanfold 8 1/2 x 13 in", "B4 (ISO) 250 x 353 mm",
    "Japanese Postcard 100 x 148 mm", "9 x 11 in", "10 x 11 in", "15 x 11 in",
    "Envelope Invite 220 x 220 mm", "RESERVED--DO NOT USE", "RESERVED--DO NOT USE",
    "Letter Extra 9 1/2 x 12 in", "Legal Extra 9 1/2 x 15 in", "Tabloid Extra 11.69 x 18 in",
    "A4 Extra 236 x 322 mm", "Letter Transverse 11 x 8 1/2 in", "A4 Transverse 297 z 210 mm",
    "Letter Extra Transverse 12 x 9 1/2 in", "SuperASuperAA4 227 x 356 mm",
    "SuperBSuperBA3 305 x 487 mm", "Letter Plus 8.5 x 12.69 in", "A4 Plus 210 x 330 mm",
    "A5 Transverse 210 x 148 mm", "B5 (JIS) Transverse 257 x 182 mm",
    "A3 Extra 322 x 445 mm", "A5 Extra 174 x 235 mm", "B5 (ISO) Extra 201 x 276 mm",
    "A2 420 x 594 mm", "A3 Transverse 420 z 297 mm", "A3 Extra Transverse 445 z 322 mm",
    "Custom Size",
};

// Order does not matter; the numbers are distinct and differ from every paper-name number, so no
// insert into the table replaces another.
const Entry kEntries[] = {
    {64944, "Select a page from 1 to %d"},
    {64945, "Search Results"},
    {64946, "ThumbNails"},
    {64947, "Search Text"},
    {64948, "Search for Text"},
    {64949, "Close Preview"},
    {64950, "Select a Page"},
    {64951, "Enter page number"},
    {64952, "Match case"},
    {64953, "Search"},
    {64954, "Search for Text"},
    {64955, "Report Preview : "},
    {64956, "&Close"},
    {64957, "No matching text"},
    {64960, "Missing %s"},
    {64961, "Unknown function : %s"},
    {64962, "Error in expression : %s"},
    {64963, "Recursive calls not allowed"},
    {64964, "Too many arguments"},
    {64965, "Wrong arguments for %s"},
    {64966, "Unknown type"},
    {64967, "True"},
    {64968, "False"},
    {64969, "Evaluator not prepared"},
    {64970, "Missing argument for %s"},
    {64971, "Conversion error"},
    {64972, "Division by Zero"},
    {64973, "Invalid format or value specified"},
    {64974, "Invalid argument to SQRT function"},
    {64975, "Invalid use of NOT"},
    {64980, "Cannot %s %s expressions"},
    {64981, "add"},
    {64982, "subtract"},
    {64983, "multiply"},
    {64984, "divide"},
    {64985, "boolean"},
    {64986, "string"},
    {64987, "numeric"},
    {64988, "Cannot divide by 0"},
    {64989, "Operator %s is not compatible with %s expressions"},
    {64990, "Field %s is of unknown type"},
    {64991, "Illegal character in numeric contant \"%s\""},
    {64976, "Converts a string to upper case letters"},
    {64977, "Converts a string to lower case letters"},
    {64978, "Makes the first character upper case and the rest lower case"},
    {64979, "Formats numeric <N> using the mask in <F>"},
    {64992, "Convert a numeric <X> to a string"},
    {64993, "Return current time as a string"},
    {64994, "Return current date as a string"},
    {64995, "Sums the numeric <X>"},
    {64996, "Returns a substring of string X"},
    {64997, "Integer division of <X> by <Y>"},
    {64998, "Increments for each iteration"},
    {64999, "Returns the highest <X>"},
    {65000, "Returns the lowest <X>"},
    {65001, "Returns the average of numeric <X>"},
    {65002, "boolean value"},
    {65003, "Returns the integer part of <X>"},
    {65004, "Returns the fractional part of <X>"},
    {65005, "Returns square root of <X>"},
    {65006, "Returns the data type of <Exp>"},
    {65023, "Returns <X> or <Y> depending on the boolean expression <Exp>"},
    {65018, "BRYM"},
    {65007, "Circular linking not allowed"},
    {65008, "Illegal call to NewPage"},
    {65009, "Report printer not ready"},
    {65010, "Print"},
    {65019, "none"},
    {65020, "File does not exist"},
    {65021, " Completed"},
    {65022, "Report file"},
    {65011, "Time"},
    {65012, "Date"},
    {65013, "Date/Time"},
    {65014, "Page#"},
    {65015, "Report title"},
    {65016, "Detail count"},
    {65017, "Detail no"},
    {65069, "Title"},
    {65070, "Page Header"},
    {65071, "Detail"},
    {65040, "Page Footer"},
    {65041, "Summary"},
    {65042, "Group Header"},
    {65043, "Group Footer"},
    {65044, "Sub Detail"},
    {65045, "Column Header"},
    {65046, "Overlay"},
    {65047, "Child"},
    {65048, "TitleBand"},
    {65049, "PageHeaderBand"},
    {65050, "DetailBand"},
    {65051, "PageFooterBand"},
    {65052, "SummaryBand"},
    {65053, "GroupHeaderBand"},
    {65054, "GroupFooterBand"},
    {65055, "SubDetailBand"},
    {65024, "ColumnHeaderBand"},
    {65025, "OverlayBand"},
    {65026, "ChildBand"},
    {65027, "Cancel"},
    {65028, "Zoom to fit"},
    {65029, "100% Size"},
    {65030, "Zoom to width"},
    {65031, "First page"},
    {65032, "Previous page"},
    {65033, "Next page"},
    {65034, "Last page"},
    {65035, "Printer setup"},
    {65036, "Save report"},
    {65037, "Load report"},
    {65038, "Page"},
    {65039, "of"},
    {59999, "Font selected is not a TrueType Font. '%s' was assigned"},
    {60000, "Font selected is not a TrueType Font and can't be rotated"},
};

// Returns a reference to the one shared table; lookups only read it.
const QHash<int, QString> &table()
{
    // A function-local static is initialised once, on the first call, and the same table serves
    // every later lookup.
    static const QHash<int, QString> texts = [] {
        QHash<int, QString> t;
        for (const Entry &e : kEntries)
            t.insert(e.id, QString::fromUtf8(e.text));
        // Keyed through RpPaperNameId, so a lookup by the number that function returns finds the
        // matching name.
        for (int size = 0; size < 70; ++size)
            t.insert(RpPaperNameId(size), QString::fromUtf8(kPaperNames[size]));
        return t;
    }();
    return texts;
}

} // namespace

int RpPaperNameId(int paperSize)
{
    // Out-of-range values map to 0, which is not in the table, so RpText returns an empty text for
    // them.
    if (paperSize < 0 || paperSize > 69)
        return 0;
    // Values 61..69 take the consecutive numbers 65127..65135.
    if (paperSize >= 61)
        return 65127 + (paperSize - 61);
    const int id = 65056 + paperSize;
    // Values 0..12 give 65056..65068; from 13 on the numbers skip three, so 13 gives 65072 and 60
    // gives 65119.
    return id >= 65069 ? id + 3 : id; // 65069..65071 are band names
}

QString RpText(int id)
{
    // QHash::value returns an empty QString for a number that has no entry.
    return table().value(id);
}

QString RpFormat(int id, const QStringList &args)
{
    // Works on the looked-up text, so an unknown id gives an empty result whatever the arguments.
    const QString pattern = RpText(id);
    QString out;
    // Index of the next argument to use; it advances at each place, whether or not an argument was
    // supplied.
    int next = 0;
    for (int i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern.at(i);
        // Only %s and %d are places; any other % is copied as it is, so "100% Size" stays
        // unchanged, and a % in the last position is copied too.
        if (c == u'%' && i + 1 < pattern.size()
            && (pattern.at(i + 1) == u's' || pattern.at(i + 1) == u'd')) {
            // Places beyond the supplied arguments become empty and surplus arguments are ignored,
            // e.g. id 64980 with {"add", "string"} gives "Cannot add string expressions".
            out += next < args.size() ? args.at(next) : QString();
            ++next;
            ++i;
        } else {
            out += c;
        }
    }
    return out;
}

} // namespace brym
