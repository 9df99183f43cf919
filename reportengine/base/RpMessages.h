#pragma once
// The report engine's user-visible texts, looked up by number.

#include <QString>
#include <QStringList>

namespace brym {

// Numbers of the texts the engine's code refers to by name.
enum RpMessageId : int {
    SRpSelectPage = 64944,
    SRpSearchResults = 64945,
    SRpNoMatch = 64957,
    SRpMissing = 64960,
    SRpUnknownFunction = 64961,
    SRpErrorInExpression = 64962,
    SRpRecursiveCall = 64963,
    SRpTooManyArguments = 64964,
    SRpWrongArguments = 64965,
    SRpUnknownType = 64966,
    SRpTrue = 64967,
    SRpFalse = 64968,
    SRpNotPrepared = 64969,
    SRpMissingArgument = 64970,
    SRpConversionError = 64971,
    SRpDivisionByZero = 64972,
    SRpInvalidFormat = 64973,
    SRpInvalidSqrt = 64974,
    SRpInvalidNot = 64975,
    SRpCannotOperate = 64980,
    SRpAdd = 64981,
    SRpSubtract = 64982,
    SRpMultiply = 64983,
    SRpDivide = 64984,
    SRpBoolean = 64985,
    SRpString = 64986,
    SRpNumeric = 64987,
    SRpCannotDivideBy0 = 64988,
    SRpOperatorIncompatible = 64989,
    SRpFieldUnknownType = 64990,
    SRpIllegalNumeric = 64991,
    SRpVendor = 65018,
    SRpCircularLink = 65007,
    SRpIllegalNewPage = 65008,
    SRpPrinterNotReady = 65009,
    SRpPrint = 65010,
    SRpNone = 65019,
    SRpFileNotExists = 65020,
    SRpCompleted = 65021,
    SRpReportFile = 65022,
    SRpRotatedNotTrueTypeAssigned = 59999,
    SRpRotatedNotTrueType = 60000,
};

// The text of a number; an empty text for a number the engine does not have.
QString RpText(int id);

// The text with its "%s" and "%d" places filled in order by args.
QString RpFormat(int id, const QStringList &args);

// The text of number id whose "%s"/"%d" place takes one argument.
inline QString RpFormat(int id, const QString &arg) { return RpFormat(id, QStringList{arg}); }

// Number of the paper-size name for a paper-size value 0..69; 0 outside that range.
int RpPaperNameId(int paperSize);

} // namespace brym
