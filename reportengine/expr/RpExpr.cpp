/*
 * Compiles an expression text into a queue of elements in prefix order, each operator appended
 * before its left and right operands. Evaluation rewinds the queue and lets the first element pull
 * its operands with Next, recursively. The compiler splits the text at the first top-level
 * operator of the loosest level (comparison, then additive, then multiplicative) and rewrites the
 * right operand of "-" and "/" so chains keep their left-to-right meaning. Names resolve to
 * dataset fields, then the local environment, then the global one. Environments hold named
 * sub-expressions, each with its own evaluator, prepared by count together with the evaluators
 * that use them.
 */
#include "reportengine/expr/RpExpr.h"

#include "platform/Cp1250.h"
#include "platform/ProgramFormats.h"
#include "reportengine/base/RpError.h"
#include "reportengine/base/RpMessages.h"

#include <QCoreApplication>
#include <QDate>
#include <QLocale>
#include <QTime>
#include <cmath>

using brym::RpFormat;
using brym::RpText;

// ---- results

TRpEvResult TRpEvResult::Integer(qint32 v)
{
    TRpEvResult r;
    r.kind = rpvInteger;
    r.intValue = v;
    return r;
}

TRpEvResult TRpEvResult::Float(double v)
{
    TRpEvResult r;
    r.kind = rpvFloat;
    r.floatValue = v;
    return r;
}

TRpEvResult TRpEvResult::String(const QString &s)
{
    TRpEvResult r;
    r.kind = rpvString;
    // Every string result is cut to kMaxText characters, so concatenation never grows past it.
    r.text = s.left(kMaxText);
    return r;
}

TRpEvResult TRpEvResult::Bool(bool b)
{
    TRpEvResult r;
    r.kind = rpvBool;
    r.boolValue = b;
    return r;
}

TRpEvResult TRpEvResult::Error(const QString &message)
{
    TRpEvResult r;
    r.kind = rpvError;
    r.text = message;
    return r;
}

bool TRpEvResult::operator==(const TRpEvResult &o) const
{
    // Values of different kinds never compare equal; strings and errors compare by their text.
    if (kind != o.kind)
        return false;
    switch (kind) {
    case rpvInteger:
        return intValue == o.intValue;
    case rpvFloat:
        return floatValue == o.floatValue;
    case rpvBool:
        return boolValue == o.boolValue;
    default:
        return text == o.text;
    }
}

QString RpResultToText(const TRpEvResult &r)
{
    switch (r.kind) {
    case rpvInteger:
        return QString::number(r.intValue);
    case rpvFloat:
        return RpFloatToText(r.floatValue);
    case rpvBool:
        // Booleans become the message texts for true and false.
        return RpText(r.boolValue ? brym::SRpTrue : brym::SRpFalse);
    default:
        return r.text;
    }
}

int RpCompareTexts(const QString &a, const QString &b)
{
    // Orders by Windows-1250 bytes rather than by QString order; only the sign of the result is
    // used by the comparison operators.
    return brym::toWindows1250(a).compare(brym::toWindows1250(b));
}

namespace {

// Evaluates the next element of the queue; a missing operand is an error.
void evaluateNext(TRpFiFo &queue, TRpEvResult &result)
{
    TRpEvElement *e = queue.Next();
    if (!e) {
        result = TRpEvResult::Error(RpFormat(brym::SRpErrorInExpression, QString()));
        return;
    }
    e->Value(queue, result);
}

const char *operatorText(TRpOperator op)
{
    // Indexed by the operator's value, so the table follows the order of TRpOperator.
    static const char *const texts[] = {"<", "<=", ">", ">=", "=", "<>", "+", "-", "OR", "*", "/", "AND"};
    return texts[op];
}

qint32 checkedInt(qint64 v)
{
    // Integer sums, differences and products are computed in 64 bits, so an overflow is caught
    // here: 2147483647 + 1 throws ERpIntOverflow.
    if (v < std::numeric_limits<qint32>::min() || v > std::numeric_limits<qint32>::max())
        throw ERpIntOverflow();
    return qint32(v);
}

TRpEvResult cannot(int verb, int kindWord)
{
    return TRpEvResult::Error(RpFormat(brym::SRpCannotOperate, {RpText(verb), RpText(kindWord)}));
}

TRpEvResult incompatible(TRpOperator op, int kindWord)
{
    return TRpEvResult::Error(RpFormat(brym::SRpOperatorIncompatible,
                                       {QString::fromLatin1(operatorText(op)), RpText(kindWord)}));
}

template <typename T>
TRpEvResult compare(TRpOperator op, const T &a, const T &b)
{
    switch (op) {
    case rpoLess: return TRpEvResult::Bool(a < b);
    case rpoLessEqual: return TRpEvResult::Bool(a <= b);
    case rpoGreater: return TRpEvResult::Bool(a > b);
    case rpoGreaterEqual: return TRpEvResult::Bool(a >= b);
    case rpoEqual: return TRpEvResult::Bool(a == b);
    case rpoNotEqual: return TRpEvResult::Bool(a != b);
    default: return TRpEvResult::Error(QString());
    }
}

int verbOf(TRpOperator op)
{
    switch (op) {
    case rpoAdd: return brym::SRpAdd;
    case rpoSubtract: return brym::SRpSubtract;
    case rpoMultiply: return brym::SRpMultiply;
    default: return brym::SRpDivide;
    }
}

} // namespace

TRpEvResult TRpEvElementOperator::Apply(TRpOperator op, TRpEvResult left, TRpEvResult right)
{
    // Mixed kinds meet in a common kind: integer with float becomes float, and any other pair
    // becomes text on both sides, so 1 + 'a' gives '1a'. Error operands skip this and are
    // returned, the left one first.
    if (left.kind != right.kind && left.kind != rpvError && right.kind != rpvError) {
        if ((left.kind == rpvInteger && right.kind == rpvFloat)
            || (left.kind == rpvFloat && right.kind == rpvInteger)) {
            if (left.kind == rpvInteger)
                left = TRpEvResult::Float(left.intValue);
            else
                right = TRpEvResult::Float(right.intValue);
        } else {
            left = TRpEvResult::String(RpResultToText(left));
            right = TRpEvResult::String(RpResultToText(right));
        }
    }
    if (left.kind == rpvError)
        return left;
    if (right.kind == rpvError)
        return right;

    // The six comparisons come first in TRpOperator, so op <= rpoNotEqual selects exactly them.
    const bool comparison = op <= rpoNotEqual;
    switch (left.kind) {
    case rpvInteger: {
        const qint64 a = left.intValue, b = right.intValue;
        if (comparison)
            return compare(op, a, b);
        switch (op) {
        case rpoAdd: return TRpEvResult::Integer(checkedInt(a + b));
        case rpoSubtract: return TRpEvResult::Integer(checkedInt(a - b));
        case rpoMultiply: return TRpEvResult::Integer(checkedInt(a * b));
        case rpoDivide:
            if (b == 0)
                return TRpEvResult::Error(RpText(brym::SRpCannotDivideBy0));
            // Integer division always gives a float: 7 / 2 gives 3.5.
            return TRpEvResult::Float(double(a) / double(b));
        // OR and AND on integers are bitwise: 6 OR 3 gives 7.
        case rpoOr: return TRpEvResult::Integer(qint32(a | b));
        default: return TRpEvResult::Integer(qint32(a & b));
        }
    }
    case rpvFloat: {
        const double a = left.floatValue, b = right.floatValue;
        if (comparison)
            return compare(op, a, b);
        switch (op) {
        case rpoAdd: return TRpEvResult::Float(a + b);
        case rpoSubtract: return TRpEvResult::Float(a - b);
        case rpoMultiply: return TRpEvResult::Float(a * b);
        case rpoDivide:
            if (b == 0.0)
                return TRpEvResult::Error(RpText(brym::SRpCannotDivideBy0));
            return TRpEvResult::Float(a / b);
        default: return incompatible(op, brym::SRpNumeric);
        }
    }
    case rpvString: {
        // Equality is exact QString equality; ordering goes through RpCompareTexts, compared
        // against 0.
        if (op == rpoEqual || op == rpoNotEqual)
            return compare(op, left.text, right.text);
        if (comparison)
            return compare(op, RpCompareTexts(left.text, right.text), 0);
        switch (op) {
        case rpoAdd: return TRpEvResult::String(left.text + right.text);
        case rpoOr:
        case rpoAnd: return incompatible(op, brym::SRpString);
        default: return cannot(verbOf(op), brym::SRpString);
        }
    }
    default: { // boolean
        // Booleans only compare with = and <> and combine with OR and AND.
        const bool a = left.boolValue, b = right.boolValue;
        switch (op) {
        case rpoEqual: return TRpEvResult::Bool(a == b);
        case rpoNotEqual: return TRpEvResult::Bool(a != b);
        case rpoOr: return TRpEvResult::Bool(a || b);
        case rpoAnd: return TRpEvResult::Bool(a && b);
        case rpoAdd:
        case rpoSubtract:
        case rpoMultiply:
        case rpoDivide: return cannot(verbOf(op), brym::SRpBoolean);
        default: return incompatible(op, brym::SRpBoolean);
        }
    }
    }
}

void TRpEvElementOperator::Value(TRpFiFo &queue, TRpEvResult &result)
{
    TRpEvResult left, right;
    // Left first: the compiler appended the left subtree before the right one, so the queue holds
    // them in that order.
    evaluateNext(queue, left);
    evaluateNext(queue, right);
    result = Apply(m_op, left, right);
}

void TRpEvElementNot::Value(TRpFiFo &queue, TRpEvResult &result)
{
    TRpEvResult operand;
    evaluateNext(queue, operand);
    // Only a boolean can be negated; anything else, an error operand included, becomes
    // SRpInvalidNot.
    if (operand.kind == rpvBool)
        result = TRpEvResult::Bool(!operand.boolValue);
    else
        result = TRpEvResult::Error(RpText(brym::SRpInvalidNot));
}

void TRpEvElementDataField::Value(TRpFiFo &, TRpEvResult &result)
{
    const QVariant v = m_dataSet->fieldValue(m_index);
    // Dates and times are taken as the dataset's text, not as values; an unknown kind names the
    // field in its error.
    switch (m_dataSet->fieldKind(m_index)) {
    case brym::RpFieldKind::String:
        result = TRpEvResult::String(v.toString());
        break;
    case brym::RpFieldKind::Integer:
        result = TRpEvResult::Integer(v.toInt());
        break;
    case brym::RpFieldKind::Float:
        result = TRpEvResult::Float(v.toDouble());
        break;
    case brym::RpFieldKind::Boolean:
        result = TRpEvResult::Bool(v.toBool());
        break;
    case brym::RpFieldKind::Date:
    case brym::RpFieldKind::Time:
    case brym::RpFieldKind::DateTime:
        result = TRpEvResult::String(m_dataSet->fieldText(m_index));
        break;
    default:
        result = TRpEvResult::Error(
            RpFormat(brym::SRpFieldUnknownType, m_dataSet->fieldName(m_index)));
    }
}

void TRpEvElementFunction::CollectArguments(TRpFiFo &queue)
{
    m_args.clear();
    // Each argument element's Value consumes its own operands, so the next Next is the start of
    // the next argument. The ArgumentEnd element is consumed and ends the list, as does the end of
    // the queue.
    for (;;) {
        TRpEvElement *e = queue.Next();
        if (!e || dynamic_cast<TRpEvElementArgumentEnd *>(e))
            break;
        TRpEvResult r;
        e->Value(queue, r);
        m_args.push_back(r);
    }
}

void TRpEvElementFunction::Value(TRpFiFo &queue, TRpEvResult &result)
{
    CollectArguments(queue);
    // During DoAggregate the arguments are passed to Aggregate before Calculate gives the result.
    if (queue.aggregate)
        Aggregate();
    Calculate(result);
    m_args.clear();
}

void TRpEvElementWrapper::Value(TRpFiFo &, TRpEvResult &result)
{
    // The embedded function evaluates its own queue and takes nothing from this one.
    m_entry->Value(result);
}

// ---- compiler

class TRpExprCompiler {
public:
    // Compile steps that may be active at once. Every nested operand, every operator of a
    // chain and every sign takes steps, and evaluation nests as deep as compilation: the
    // bound keeps both within the stack, and the time within a few scans of the text per
    // step (a chain of some hundreds of terms, or a hundred nested parentheses, still fit).
    static constexpr int kMaxNesting = 500;
    // Thrown when a text nests deeper than the bound.
    struct TooDeep {};

    explicit TRpExprCompiler(TRpEvaluator &ev) : m_ev(ev), m_queue(*ev.m_queue) {}

    void Comparison(const QString &t);

private:
    class Nesting {
    public:
        explicit Nesting(TRpExprCompiler &c) : m_c(c)
        {
            // The count is undone before throwing, because no destructor runs for a constructor
            // that throws.
            if (++m_c.m_nesting > kMaxNesting) {
                --m_c.m_nesting;
                throw TooDeep{};
            }
        }
        ~Nesting() { --m_c.m_nesting; }
        Nesting(const Nesting &) = delete;
        Nesting &operator=(const Nesting &) = delete;

    private:
        TRpExprCompiler &m_c;
    };

    struct Split {
        // at -1 means no operator at this level; length is how many characters the operator spans,
        // 4 for " or " and 5 for " and " with their blanks.
        int at = -1;
        int length = 0;
        TRpOperator op = rpoAdd;
    };
    // Loosest first: each level splits only at its own operators and hands its operands to the
    // next.
    enum Level { LevelComparison, LevelAdditive, LevelMultiplicative };

    Split findOperator(const QString &t, Level level) const;
    void Additive(const QString &t);
    void Multiplicative(const QString &t);
    void Factor(const QString &t);
    void Number(const QString &t);
    void FunctionOrIdentifier(const QString &t);
    void Identifier(const QString &t);
    void error(const QString &message) { append(std::make_unique<TRpEvElementError>(message)); }
    void append(TRpEvElementPtr e) { m_queue.Append(std::move(e)); }

    TRpEvaluator &m_ev;
    TRpFiFo &m_queue;
    int m_nesting = 0;
};

namespace {

bool isLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Tracks quotes, brackets and parentheses while a text is scanned.
struct ScanState {
    bool quote = false;
    bool bracket = false;
    int depth = 0;
    // Takes character c; true when c is at the top level (outside all three).
    bool step(QChar c)
    {
        // Quotes inside brackets are ordinary characters; a doubled quote toggles twice and so
        // stays inside the string.
        if (c == u'\'' && !bracket) {
            quote = !quote;
            return false;
        }
        if (quote)
            return false;
        if (c == u'[' && !bracket) {
            bracket = true;
            return false;
        }
        if (c == u']' && bracket) {
            bracket = false;
            return false;
        }
        if (bracket)
            return false;
        if (c == u'(') {
            ++depth;
            return false;
        }
        if (c == u')') {
            // An unmatched ")" makes depth negative, and nothing after it counts as top level.
            --depth;
            return false;
        }
        return depth == 0;
    }
};

// before ends with the word, standing alone: at the start of the text (blanks aside) or
// after a blank.
bool endsWithWord(QStringView before, const char *word)
{
    const QString w = QString::fromLatin1(word);
    if (!before.endsWith(w, Qt::CaseInsensitive))
        return false;
    const qsizetype start = before.size() - w.size();
    // The word must stand alone: "x or" ends with it, "color" does not, since "l" stands before
    // "or".
    return start == 0 || before.at(start - 1) == u' ' || before.left(start).trimmed().isEmpty();
}

// A "+" or "-" at i is a sign, not an operator: nothing but an operator, "(", "," or an
// operator word stands before it, or it is the sign of a number's exponent ("1e-5").
bool isSign(const QString &t, int i)
{
    // Exponent case: in "1e-5" only digits and "." precede the "e" and no name character comes
    // before them, so the "-" is a sign. In "a1e-5" the letter "a" makes it a subtraction.
    if (i >= 1 && (t.at(i - 1) == u'e' || t.at(i - 1) == u'E')) {
        int j = i - 2;
        while (j >= 0 && (isDigit(t.at(j)) || t.at(j) == u'.'))
            --j;
        const bool number = j < i - 2 && isDigit(t.at(j + 1))
                            && (j < 0 || !(isLetter(t.at(j)) || isDigit(t.at(j)) || t.at(j) == u'_'
                                           || t.at(j) == u']' || t.at(j) == u'.'));
        if (number)
            return true;
    }
    // The text before i without its trailing blanks (no copy: signs are tested at every
    // "+" and "-" of a scan, and a long text must stay linear).
    int end = i;
    while (end > 0 && t.at(end - 1).isSpace())
        --end;
    if (end == 0)
        return true;
    const QStringView before = QStringView(t).left(end);
    const QChar p = before.back();
    // In "2*-3" and "a - -b" the character before, blanks aside, is an operator, so the "-" is a
    // sign.
    if (QStringLiteral("+-*/(,<>=").contains(p))
        return true;
    return endsWithWord(before, "or") || endsWithWord(before, "and") || endsWithWord(before, "not");
}

// Swaps a with b at the top level of t (signs excepted), for the operand right of "-"
// or "/" so that a - b + c means (a - b) + c.
QString swapTopLevel(const QString &t, QChar a, QChar b)
{
    QString out = t;
    ScanState s;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        if (!s.step(c))
            continue;
        // Operators only, not signs: right of "a-", "b+c" becomes "b-c", which compiles as a - (b
        // - c).
        if ((c == a || c == b) && !((c == u'+' || c == u'-') && isSign(t, i)))
            out[i] = c == a ? b : a;
    }
    return out;
}

bool wordAt(const QString &t, int i, const char *word)
{
    const int n = int(strlen(word));
    // Needs a blank on both sides and a character after, and ignores case: "a or b" matches at the
    // blank before "or", "a or(b)" does not.
    return i + n + 1 < t.size() && t.at(i) == u' ' && t.at(i + n + 1) == u' '
           && t.mid(i + 1, n).compare(QString::fromLatin1(word), Qt::CaseInsensitive) == 0;
}

} // namespace

TRpExprCompiler::Split TRpExprCompiler::findOperator(const QString &t, Level level) const
{
    ScanState s;
    const int last = t.size() - 1;
    for (int i = 0; i < t.size(); ++i) {
        const QChar c = t.at(i);
        // An operator at the first or last character never splits, which leaves leading signs to
        // Factor.
        if (!s.step(c) || i < 1 || i >= last)
            continue;
        const QChar next = t.at(i + 1);
        switch (level) {
        // Two-character operators are recognised from the next character: "<>", "<=" and ">=".
        case LevelComparison:
            if (c == u'<')
                return next == u'>' ? Split{i, 2, rpoNotEqual}
                       : next == u'=' ? Split{i, 2, rpoLessEqual}
                                      : Split{i, 1, rpoLess};
            if (c == u'>')
                return next == u'=' ? Split{i, 2, rpoGreaterEqual} : Split{i, 1, rpoGreater};
            if (c == u'=')
                return Split{i, 1, rpoEqual};
            break;
        case LevelAdditive:
            // The first additive operator splits, so the left operand is a single term and the
            // rest recurses on the right.
            if ((c == u'+' || c == u'-') && !isSign(t, i))
                return Split{i, 1, c == u'+' ? rpoAdd : rpoSubtract};
            if (wordAt(t, i, "or"))
                return Split{i, 4, rpoOr};
            break;
        case LevelMultiplicative:
            if (c == u'*' || c == u'/')
                return Split{i, 1, c == u'*' ? rpoMultiply : rpoDivide};
            if (wordAt(t, i, "and"))
                return Split{i, 5, rpoAnd};
            break;
        }
    }
    return {};
}

void TRpExprCompiler::Comparison(const QString &t)
{
    const Nesting nesting(*this);
    const Split s = findOperator(t, LevelComparison);
    if (s.at < 0) {
        Additive(t);
        return;
    }
    // The operator goes in before its operands, the prefix order that evaluation pulls.
    append(std::make_unique<TRpEvElementOperator>(s.op));
    Additive(t.left(s.at));
    Additive(t.mid(s.at + s.length));
}

void TRpExprCompiler::Additive(const QString &t)
{
    const Nesting nesting(*this);
    const Split s = findOperator(t, LevelAdditive);
    if (s.at < 0) {
        Multiplicative(t);
        return;
    }
    append(std::make_unique<TRpEvElementOperator>(s.op));
    Multiplicative(t.left(s.at));
    QString right = t.mid(s.at + s.length);
    if (s.op == rpoSubtract)
        right = swapTopLevel(right, u'+', u'-');
    Additive(right);
}

void TRpExprCompiler::Multiplicative(const QString &t)
{
    const Nesting nesting(*this);
    const Split s = findOperator(t, LevelMultiplicative);
    if (s.at < 0) {
        Factor(t);
        return;
    }
    append(std::make_unique<TRpEvElementOperator>(s.op));
    Factor(t.left(s.at));
    QString right = t.mid(s.at + s.length);
    // As for "-": right of "a/", "b*c" becomes "b/c", so a/b*c gives a / (b / c), which equals
    // a*c/b.
    if (s.op == rpoDivide)
        right = swapTopLevel(right, u'*', u'/');
    Multiplicative(right);
}

void TRpExprCompiler::Factor(const QString &text)
{
    const Nesting nesting(*this);
    // A lone blank is kept, so its error names the blank rather than an empty text.
    const QString t = text == QStringLiteral(" ") ? text : text.trimmed();
    // Any text starting with "not", in any case, negates what follows, which is compiled as an
    // additive expression.
    if (t.left(3).compare(QStringLiteral("not"), Qt::CaseInsensitive) == 0) {
        append(std::make_unique<TRpEvElementNot>());
        Additive(t.mid(3));
        return;
    }
    if (t.isEmpty()) {
        error(RpFormat(brym::SRpErrorInExpression, t));
        return;
    }
    const QChar c = t.front();
    if (isDigit(c)) {
        Number(t);
    } else if (isLetter(c)) {
        FunctionOrIdentifier(t);
    } else if (c == u'[') {
        // The brackets are removed before lookup, so a bracketed name may hold blanks and operator
        // characters.
        if (t.size() < 2 || t.back() != u']')
            error(RpFormat(brym::SRpMissing, QStringLiteral("]")));
        else
            Identifier(t.mid(1, t.size() - 2));
    } else if (c == u'\'') {
        if (t.size() < 2 || t.back() != u'\'')
            error(RpFormat(brym::SRpMissing, QStringLiteral("'")));
        else
            append(std::make_unique<TRpEvElementString>(t.mid(1, t.size() - 2).left(TRpEvResult::kMaxText)));
    } else if (c == u'(') {
        if (t.back() != u')' || t.size() < 2)
            error(RpFormat(brym::SRpMissing, QStringLiteral(")")));
        else
            Comparison(t.mid(1, t.size() - 2));
    } else if (c == u'+') {
        Factor(t.mid(1));
    } else if (c == u'-') {
        // A minus sign becomes a subtraction from 0: "-3*2" compiles as 0 - (3*2).
        Additive(QStringLiteral("0-") + t.mid(1));
    } else {
        error(RpFormat(brym::SRpErrorInExpression, t));
    }
}

void TRpExprCompiler::Number(const QString &t)
{
    int i = 0;
    while (i < t.size() && isDigit(t.at(i)))
        ++i;
    bool isFloat = false;
    // After the leading digits only digits, "+", "-", "." and "e" or "E" may follow; any of those
    // non-digits makes the number a float.
    for (int j = i; j < t.size(); ++j) {
        const QChar c = t.at(j);
        if (isDigit(c))
            continue;
        if (c == u'+' || c == u'-' || c == u'.' || c == u'E' || c == u'e') {
            isFloat = true;
            continue;
        }
        error(RpFormat(brym::SRpIllegalNumeric, t));
        return;
    }
    bool ok = false;
    if (!isFloat) {
        // A value too large for 32 bits fails here and is read as a float instead: 3000000000
        // becomes 3e9.
        const qint32 v = t.toInt(&ok, 10);
        if (ok) {
            append(std::make_unique<TRpEvElementConstant>(TRpEvResult::Integer(v)));
            return;
        }
    }
    // The C locale makes "." the decimal point whatever the user's locale; a value that overflows,
    // such as 1e999, is rejected.
    const double v = QLocale::c().toDouble(t, &ok);
    if (!ok || !std::isfinite(v)) {
        error(RpFormat(brym::SRpIllegalNumeric, t));
        return;
    }
    append(std::make_unique<TRpEvElementConstant>(TRpEvResult::Float(v)));
}

void TRpExprCompiler::FunctionOrIdentifier(const QString &t)
{
    const TRpFunctionLibrary &library = TRpFunctionLibrary::Instance();
    const int open = t.indexOf(u'(');
    // A library name without parentheses is a call with no arguments, closed by ArgumentEnd like
    // any other call.
    if (open < 0) {
        if (const TRpLibraryEntry *entry = library.Find(t)) {
            append(entry->create());
            append(std::make_unique<TRpEvElementArgumentEnd>());
        } else {
            Identifier(t);
        }
        return;
    }
    if (t.back() != u')') {
        error(RpFormat(brym::SRpUnknownFunction, QString()));
        return;
    }
    const QString name = t.left(open);
    // The text between the first "(" and the final ")".
    const QString args = t.mid(open + 1, t.size() - open - 2);
    const TRpLibraryEntry *entry = library.Find(name);
    if (!entry) {
        // An unknown name with empty parentheses is looked up as an identifier.
        if (args.isEmpty())
            Identifier(name);
        else
            error(RpFormat(brym::SRpUnknownFunction, name));
        return;
    }
    append(entry->create());
    ScanState s;
    int start = 0;
    for (int i = 0; i < args.size(); ++i) {
        // Splits only at top-level commas, so commas inside quotes, brackets or nested calls stay
        // in their argument; a comma at the very end does not split. "f()" gives no arguments at
        // all.
        if (s.step(args.at(i)) && args.at(i) == u',' && i < args.size() - 1) {
            Comparison(args.mid(start, i - start));
            start = i + 1;
        }
    }
    const QString trailing = args.mid(start);
    if (!trailing.isEmpty())
        Comparison(trailing);
    // Marks where this call's arguments end, for CollectArguments.
    append(std::make_unique<TRpEvElementArgumentEnd>());
}

void TRpExprCompiler::Identifier(const QString &t)
{
    if (const brym::RpDataSetList *sets = m_ev.m_dataSets) {
        // "set.field" restricts the search to datasets with that name; a plain name is tried on
        // each dataset in order, and the first match wins.
        const int dot = t.indexOf(u'.');
        const QString setName = dot < 0 ? QString() : t.left(dot);
        const QString field = dot < 0 ? t : t.mid(dot + 1);
        for (brym::RpDataSet *set : *sets) {
            if (!set)
                continue;
            if (!setName.isEmpty() && set->name().compare(setName, Qt::CaseInsensitive) != 0)
                continue;
            const int index = set->fieldIndex(field);
            if (index >= 0) {
                append(std::make_unique<TRpEvElementDataField>(set, index));
                return;
            }
            if (!setName.isEmpty())
                break; // only the first dataset of that name is asked
        }
    }
    // Not a field: the local environment is asked before the global one, whose Lookup gives an
    // error element for an unknown name, so the error shows at evaluation.
    TRpEvEnvironment *local = m_ev.m_environment;
    if (local && local->Find(t))
        append(local->Lookup(t));
    else
        append(TRpEvEnvironment::Global().Lookup(t));
}

// ---- evaluator

TRpEvaluator::TRpEvaluator() = default;

TRpEvaluator::~TRpEvaluator()
{
    if (m_prepared)
        Unprepare();
}

void TRpEvaluator::Prepare(const QString &expression)
{
    if (m_prepared)
        Unprepare();
    // Counts this evaluator as a user of the global environment, whose entries are prepared by its
    // first user; Unprepare releases it.
    TRpEvEnvironment::Global().Prepare();
    m_queue = std::make_unique<TRpFiFo>();
    TRpExprCompiler compiler(*this);
    try {
        // An empty expression compiles as a string of one blank.
        compiler.Comparison(expression.isEmpty() ? QStringLiteral("' '") : expression);
    } catch (const TRpExprCompiler::TooDeep &) {
        // The whole expression becomes the error: a part of it compiled alone could
        // evaluate to something else.
        m_queue = std::make_unique<TRpFiFo>();
        m_queue->Append(std::make_unique<TRpEvElementError>(
            RpFormat(brym::SRpErrorInExpression, QStringLiteral("nested too deeply"))));
    }
    // Marked prepared even when the text has errors, since they were compiled into error elements.
    m_prepared = true;
}

void TRpEvaluator::Unprepare()
{
    m_queue.reset();
    m_prepared = false;
    TRpEvEnvironment::Global().Unprepare();
}

TRpEvResult TRpEvaluator::Value()
{
    if (!m_prepared)
        throw ERpError(RpText(brym::SRpNotPrepared));
    // Each evaluation rewinds and lets the first element, the root, pull the rest; an empty queue
    // gives an error result with no message.
    m_queue->Rewind();
    TRpEvResult result;
    if (TRpEvElement *first = m_queue->Next())
        first->Value(*m_queue, result);
    else
        result = TRpEvResult::Error(QString());
    return result;
}

void TRpEvaluator::DoAggregate()
{
    if (!m_prepared)
        throw ERpError(RpText(brym::SRpNotPrepared));
    // While the flag is set, every function element passes its arguments to Aggregate; the flag is
    // cleared on return and on an exception.
    m_queue->aggregate = true;
    try {
        Value();
    } catch (...) {
        m_queue->aggregate = false;
        throw;
    }
    m_queue->aggregate = false;
}

void TRpEvaluator::Reset()
{
    if (!m_queue)
        return;
    // Resets every compiled element in place; nothing is recompiled.
    for (const TRpEvElementPtr &e : m_queue->Elements())
        e->Reset();
}

bool TRpEvaluator::IsAggregate() const
{
    if (!m_queue)
        return false;
    for (const TRpEvElementPtr &e : m_queue->Elements())
        if (e->IsAggregate())
            return true;
    return false;
}

// ---- environments

void TRpEvEmbeddedFunction::Value(TRpEvResult &result)
{
    // An entry whose expression reaches itself, directly or through other entries, gets an error
    // result instead of recursing without end.
    if (m_inUse) {
        result = TRpEvResult::Error(RpText(brym::SRpRecursiveCall));
        return;
    }
    if (!m_evaluator.Prepared()) {
        result = TRpEvResult::Error(RpText(brym::SRpNotPrepared));
        return;
    }
    // m_inUse is cleared on an exception too, so a later evaluation is not taken for recursion.
    m_inUse = true;
    try {
        result = m_evaluator.Value();
    } catch (...) {
        m_inUse = false;
        throw;
    }
    m_inUse = false;
}

TRpEvEnvironment::~TRpEvEnvironment()
{
    Clear();
}

void TRpEvEnvironment::Clear()
{
    // Entries are removed last first.
    while (!m_entries.empty())
        m_entries.pop_back();
}

void TRpEvEnvironment::prepareEntry(TRpEvEmbeddedFunction &entry)
{
    // The entry's evaluator shares the data sets and resolves other names in this environment, so
    // entries can use each other.
    entry.Evaluator().SetDataSets(DataSets());
    entry.Evaluator().SetEnvironment(this);
    entry.Evaluator().Prepare(entry.Expression());
}

void TRpEvEnvironment::AddFunction(const QString &name, const QString &expression)
{
    // Names are unique ignoring case; adding a name that already exists does nothing.
    if (Find(name))
        return;
    m_entries.emplace_back(name.toUpper(), std::make_unique<TRpEvEmbeddedFunction>(expression));
    // An entry added while the environment is prepared is prepared at once, as Prepare would have
    // done.
    if (m_prepareCount > 0)
        prepareEntry(*m_entries.back().second);
}

void TRpEvEnvironment::DeleteFunction(const QString &name)
{
    const QString key = name.toUpper();
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->first == key) {
            m_entries.erase(it);
            return;
        }
    }
}

QStringList TRpEvEnvironment::Names() const
{
    QStringList names;
    for (const auto &e : m_entries)
        names << e.first;
    return names;
}

QStringList TRpEvEnvironment::Data() const
{
    // Same order as Names, so the two lists pair up by position.
    QStringList data;
    for (const auto &e : m_entries)
        data << e.second->Expression();
    return data;
}

void TRpEvEnvironment::SetData(const QStringList &data)
{
    // Replaces expressions by position. Surplus data is ignored and entries beyond the data keep
    // their expressions; a new evaluator is prepared at once when the environment is prepared.
    for (int i = 0; i < data.size() && i < int(m_entries.size()); ++i) {
        m_entries[i].second = std::make_unique<TRpEvEmbeddedFunction>(data[i]);
        if (m_prepareCount > 0)
            prepareEntry(*m_entries[i].second);
    }
}

TRpEvEmbeddedFunction *TRpEvEnvironment::Find(const QString &name) const
{
    // Keys are stored in upper case, so lookups ignore case.
    const QString key = name.toUpper();
    for (const auto &e : m_entries)
        if (e.first == key)
            return e.second.get();
    return nullptr;
}

TRpEvElementPtr TRpEvEnvironment::Lookup(const QString &name) const
{
    if (TRpEvEmbeddedFunction *entry = Find(name))
        return std::make_unique<TRpEvElementWrapper>(entry);
    return std::make_unique<TRpEvElementError>(RpFormat(brym::SRpUnknownFunction, name));
}

TRpEvElement *TRpEvEnvironment::GetFunctionElement(const QString &name) const
{
    // The first queue element is the expression's root: for an entry that is a single constant,
    // the constant itself, which the Set...Constant methods below change in place without
    // recompiling.
    TRpEvEmbeddedFunction *entry = Find(name);
    if (!entry || !entry->Evaluator().Prepared())
        return nullptr;
    const auto &elements = entry->Evaluator().Queue()->Elements();
    return elements.empty() ? nullptr : elements.front().get();
}

void TRpEvEnvironment::SetIntegerConstant(TRpEvElement *element, qint32 value)
{
    if (auto *c = dynamic_cast<TRpEvElementConstant *>(element))
        c->SetConstant(TRpEvResult::Integer(value));
}

void TRpEvEnvironment::SetStringConstant(TRpEvElement *element, const QString &text)
{
    if (auto *s = dynamic_cast<TRpEvElementString *>(element))
        s->SetText(text.left(TRpEvResult::kMaxText));
}

void TRpEvEnvironment::SetResultConstant(TRpEvElement *element, const TRpEvResult &value)
{
    // A string element takes only string results; any other pairing leaves the element unchanged.
    if (auto *c = dynamic_cast<TRpEvElementConstant *>(element))
        c->SetConstant(value);
    else if (auto *s = dynamic_cast<TRpEvElementString *>(element); s && value.kind == rpvString)
        s->SetText(value.text);
}

TRpEvResult TRpEvEnvironment::GetFunctionValue(const QString &name) const
{
    TRpEvEmbeddedFunction *entry = Find(name);
    if (!entry)
        return TRpEvResult::Error(RpFormat(brym::SRpUnknownFunction, name));
    TRpEvResult r;
    entry->Value(r);
    return r;
}

void TRpEvEnvironment::Prepare()
{
    // Only the first user prepares the entries. Their own Prepare calls re-enter Global().Prepare
    // and find the count above 1, so nothing is prepared twice.
    if (++m_prepareCount != 1)
        return;
    for (auto &e : m_entries)
        prepareEntry(*e.second);
}

void TRpEvEnvironment::Unprepare()
{
    // While the global environment releases its entries, their Unprepare calls re-enter here and
    // return at once.
    if (this == &Global() && m_releasing)
        return;
    m_releasing = true;
    // The entries are released only when the last user leaves.
    if (m_prepareCount > 0 && --m_prepareCount == 0) {
        for (auto &e : m_entries)
            if (e.second->Evaluator().Prepared())
                e.second->Evaluator().Unprepare();
    }
    m_releasing = false;
}

void TRpEvEnvironment::SetDataSets(const brym::RpDataSetList *dataSets)
{
    m_ownDataSets.reset();
    m_dataSets = dataSets;
}

const brym::RpDataSetList *TRpEvEnvironment::DataSets()
{
    // With no list from SetDataSets, an empty list of the environment's own is made, so every
    // entry gets a list.
    if (!m_dataSets) {
        m_ownDataSets = std::make_unique<brym::RpDataSetList>();
        m_dataSets = m_ownDataSets.get();
    }
    return m_dataSets;
}

TRpEvEnvironment &TRpEvEnvironment::Global()
{
    // Built once on first use and kept for the rest of the program. It holds three entries: the
    // start time, the start date and the application name, each as a quoted string.
    static TRpEvEnvironment *global = [] {
        auto *env = new TRpEvEnvironment;
        // The moment the program started, in the program's own formats.
        const QDateTime start = brym::ProgramFormats::startTime();
        const QString time = brym::ProgramFormats::formatTime(start.time());
        const QString date = brym::ProgramFormats::formatDate(start.date());
        env->AddFunction(QStringLiteral("AppStartTime"), u'\'' + time + u'\'');
        env->AddFunction(QStringLiteral("AppStartDate"), u'\'' + date + u'\'');
        env->AddFunction(QStringLiteral("AppName"),
                         u'\'' + QCoreApplication::applicationName() + u'\'');
        return env;
    }();
    return *global;
}

// ---- function library

const TRpLibraryEntry *TRpFunctionLibrary::Find(const QString &name) const
{
    // Case-insensitive; the first registered entry with a name wins.
    for (const TRpLibraryEntry &e : m_entries)
        if (e.name.compare(name, Qt::CaseInsensitive) == 0)
            return &e;
    return nullptr;
}

void RegisterRpFunction(std::function<std::unique_ptr<TRpEvElementFunction>()> create,
                        const QString &name, const QString &description,
                        const QString &vendor, const QString &signature)
{
    // The entry lists signature before vendor, unlike the parameters.
    TRpFunctionLibrary::Instance().Register({name, description, signature, vendor, std::move(create)});
}
