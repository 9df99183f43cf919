// The built-in functions of report expressions and their registration.

#include "platform/ProgramFormats.h"
#include "reportengine/base/RpError.h"
#include "reportengine/expr/RpExpr.h"
#include "reportengine/base/RpFormatFloat.h"
#include "reportengine/base/RpMessages.h"

#include <QDate>
#include <QLocale>
#include <QTime>
#include <cmath>

using brym::RpFormat;
using brym::RpText;

namespace {

TRpEvResult wrongArguments(const char *name)
{
    return TRpEvResult::Error(RpFormat(brym::SRpWrongArguments, QString::fromLatin1(name)));
}

TRpEvResult tooMany()
{
    return TRpEvResult::Error(RpText(brym::SRpTooManyArguments));
}

bool isNumber(const TRpEvResult &r)
{
    return r.kind == rpvInteger || r.kind == rpvFloat;
}

double asFloat(const TRpEvResult &r)
{
    return r.kind == rpvInteger ? r.intValue : r.floatValue;
}

class TRpEvIfFunction : public TRpEvElementFunction {
public:
    void Calculate(TRpEvResult &r) override
    {
        if (ArgumentCount() != 3 || Argument(0).kind != rpvBool)
            r = wrongArguments("IF");
        else
            r = Argument(0).boolValue ? Argument(1) : Argument(2);
    }
};

class TRpEvStrFunction : public TRpEvElementFunction {
public:
    void Calculate(TRpEvResult &r) override
    {
        if (ArgumentCount() != 1 || Argument(0).kind == rpvString || Argument(0).kind == rpvError)
            r = TRpEvResult::Error(RpText(brym::SRpConversionError));
        else if (Argument(0).kind == rpvBool)
            r = TRpEvResult::String(Argument(0).boolValue ? QStringLiteral("True")
                                                          : QStringLiteral("False"));
        else
            r = TRpEvResult::String(RpResultToText(Argument(0)));
    }
};

// UPPER, LOWER and PRETTY: one string argument changed by caseChange.
class TRpEvCaseFunction : public TRpEvElementFunction {
public:
    TRpEvCaseFunction(const char *name, QString (*change)(const QString &))
        : m_name(name), m_change(change) {}
    void Calculate(TRpEvResult &r) override
    {
        if (ArgumentCount() != 1)
            r = TRpEvResult::Error(RpFormat(brym::SRpMissingArgument, QString::fromLatin1(m_name)));
        else if (Argument(0).kind == rpvString)
            r = TRpEvResult::String(m_change(Argument(0).text));
        else
            r = TRpEvResult::Error(RpResultToText(Argument(0)));
    }

private:
    const char *m_name;
    QString (*m_change)(const QString &);
};

QString upper(const QString &s) { return QLocale::system().toUpper(s); }
QString lower(const QString &s) { return QLocale::system().toLower(s); }
QString pretty(const QString &s)
{
    return s.isEmpty() ? s : upper(s.left(1)) + lower(s.mid(1));
}

class TRpEvTimeFunction : public TRpEvElementFunction {
public:
    void Calculate(TRpEvResult &r) override
    {
        if (ArgumentCount() != 0)
            r = tooMany();
        else
            r = TRpEvResult::String(brym::ProgramFormats::formatTime(QTime::currentTime()));
    }
};

class TRpEvDateFunction : public TRpEvElementFunction {
public:
    void Calculate(TRpEvResult &r) override
    {
        if (ArgumentCount() != 0)
            r = tooMany();
        else
            r = TRpEvResult::String(brym::ProgramFormats::formatDate(QDate::currentDate()));
    }
};

class TRpEvCopyFunction : public TRpEvElementFunction {
public:
    void Calculate(TRpEvResult &r) override
    {
        if (ArgumentCount() != 3 || Argument(0).kind != rpvString || Argument(1).kind != rpvInteger
            || Argument(2).kind != rpvInteger) {
            r = wrongArguments("COPY");
            return;
        }
        const qint64 start = std::max<qint64>(Argument(1).intValue, 1);
        const qint64 length = std::max<qint64>(Argument(2).intValue, 0);
        const QString &s = Argument(0).text;
        r = start > s.size() ? TRpEvResult::String(QString())
                             : TRpEvResult::String(s.mid(int(start - 1), int(std::min<qint64>(length, s.size()))));
    }
};

// SUM keeps a total of the kind of its first value.
class TRpEvSumFunction : public TRpEvElementFunction {
public:
    TRpEvSumFunction() { m_aggregate = true; }
    void Reset() override { m_assigned = false; }
    void Aggregate() override
    {
        if (ArgumentCount() != 1) {
            m_total = TRpEvResult::Error(wrongArguments("SUM").text);
            m_assigned = true;
            return;
        }
        const TRpEvResult &v = Argument(0);
        if (!m_assigned) {
            m_assigned = true;
            m_total = isNumber(v) ? v : TRpEvResult::Error(wrongArguments("SUM").text);
            return;
        }
        if (m_total.kind == rpvError)
            return;
        if (v.kind == rpvInteger && m_total.kind == rpvInteger) {
            qint32 sum;
            if (__builtin_add_overflow(m_total.intValue, v.intValue, &sum))
                throw ERpIntOverflow();
            m_total.intValue = sum;
        } else if (v.kind == rpvFloat && m_total.kind == rpvFloat) {
            m_total.floatValue += v.floatValue;
        } else if (v.kind == rpvString) {
            m_total = TRpEvResult::Error(wrongArguments("SUM").text);
        }
        // Booleans, errors and values of the other numeric kind leave the total.
    }
    void Calculate(TRpEvResult &r) override
    {
        r = m_assigned ? m_total : TRpEvResult::Integer(0);
    }

protected:
    bool m_assigned = false;
    TRpEvResult m_total;
};

class TRpEvAverageFunction : public TRpEvSumFunction {
public:
    void Reset() override
    {
        TRpEvSumFunction::Reset();
        m_count = 0;
        m_average = TRpEvResult::Float(0);
    }
    void Aggregate() override
    {
        TRpEvSumFunction::Aggregate();
        ++m_count;
        if (isNumber(m_total))
            m_average = TRpEvResult::Float(asFloat(m_total) / m_count);
        else
            m_average = wrongArguments("AVERAGE");
    }
    void Calculate(TRpEvResult &r) override { r = m_average; }

private:
    qint64 m_count = 0;
    TRpEvResult m_average = TRpEvResult::Float(0);
};

// MAX (greater = true) and MIN.
class TRpEvExtremeFunction : public TRpEvElementFunction {
public:
    explicit TRpEvExtremeFunction(bool greater) : m_greater(greater) { m_aggregate = true; }
    void Reset() override { m_assigned = false; }
    void Aggregate() override
    {
        if (ArgumentCount() != 1) {
            m_value = wrongArguments(m_greater ? "MAX" : "MIN");
            m_assigned = true;
            return;
        }
        const TRpEvResult &v = Argument(0);
        if (!m_assigned) {
            m_assigned = true;
            m_value = v;
            return;
        }
        bool replace = false;
        switch (m_value.kind) {
        case rpvInteger:
            replace = isNumber(v) && better(asFloat(v), double(m_value.intValue));
            break;
        case rpvFloat:
            replace = isNumber(v) && better(asFloat(v), m_value.floatValue);
            break;
        case rpvString:
            replace = v.kind == rpvString && better(RpCompareTexts(v.text, m_value.text), 0);
            break;
        case rpvBool:
            replace = v.kind == rpvBool && better(v.boolValue, m_value.boolValue);
            break;
        default:
            break;
        }
        if (replace)
            m_value = v;
    }
    void Calculate(TRpEvResult &r) override { r = m_assigned ? m_value : TRpEvResult::Integer(0); }

private:
    template <typename T>
    bool better(const T &candidate, const T &stored) const
    {
        return m_greater ? candidate > stored : candidate < stored;
    }
    bool m_greater;
    bool m_assigned = false;
    TRpEvResult m_value;
};

class TRpEvCountFunction : public TRpEvElementFunction {
public:
    TRpEvCountFunction() { m_aggregate = true; }
    void Reset() override { m_count = 0; }
    void Value(TRpFiFo &queue, TRpEvResult &r) override
    {
        CollectArguments(queue);
        if (ArgumentCount() > 0) {
            r = TRpEvResult::Error(QStringLiteral("COUNT - ") + RpText(brym::SRpTooManyArguments));
        } else {
            if (queue.aggregate) {
                if (m_count == std::numeric_limits<qint32>::max())
                    throw ERpIntOverflow();
                ++m_count;
            }
            r = TRpEvResult::Integer(m_count);
        }
        m_args.clear();
    }

private:
    qint32 m_count = 0;
};

class TRpEvConstFunction : public TRpEvElementFunction {
public:
    explicit TRpEvConstFunction(bool value) : m_value(value) {}
    void Calculate(TRpEvResult &r) override
    {
        r = ArgumentCount() != 0 ? tooMany() : TRpEvResult::Bool(m_value);
    }

private:
    bool m_value;
};

class TRpEvIntFunction : public TRpEvElementFunction {
public:
    void Calculate(TRpEvResult &r) override
    {
        if (ArgumentCount() == 1 && Argument(0).kind == rpvInteger) {
            r = Argument(0);
        } else if (ArgumentCount() == 1 && Argument(0).kind == rpvFloat) {
            const double t = std::trunc(Argument(0).floatValue);
            if (t >= -2147483648.0 && t <= 2147483647.0)
                r = TRpEvResult::Integer(qint32(t));
            else
                r = wrongArguments("INT");
        } else {
            r = wrongArguments("INT");
        }
    }
};

class TRpEvFracFunction : public TRpEvElementFunction {
public:
    void Calculate(TRpEvResult &r) override
    {
        if (ArgumentCount() == 1 && Argument(0).kind == rpvInteger)
            r = TRpEvResult::Float(0);
        else if (ArgumentCount() == 1 && Argument(0).kind == rpvFloat)
            r = TRpEvResult::Float(Argument(0).floatValue - std::trunc(Argument(0).floatValue));
        else
            r = wrongArguments("FRAC");
    }
};

class TRpEvSQRTFunction : public TRpEvElementFunction {
public:
    void Calculate(TRpEvResult &r) override
    {
        if (ArgumentCount() == 1 && isNumber(Argument(0)) && asFloat(Argument(0)) >= 0)
            r = TRpEvResult::Float(std::sqrt(asFloat(Argument(0))));
        else
            r = TRpEvResult::Error(RpText(brym::SRpInvalidSqrt));
    }
};

class TRpEvDivFunction : public TRpEvElementFunction {
public:
    void Calculate(TRpEvResult &r) override
    {
        qint64 a, b;
        if (ArgumentCount() != 2 || !toInteger(Argument(0), a) || !toInteger(Argument(1), b)) {
            r = wrongArguments("DIV");
            return;
        }
        if (b == 0) {
            r = TRpEvResult::Error(RpText(brym::SRpDivisionByZero));
            return;
        }
        const qint64 q = a / b;
        if (q > std::numeric_limits<qint32>::max())
            throw ERpIntOverflow(); // -2147483648 div -1
        r = TRpEvResult::Integer(qint32(q));
    }

private:
    // Integers as they are; floats rounded to the nearest, ties to even.
    static bool toInteger(const TRpEvResult &v, qint64 &out)
    {
        if (v.kind == rpvInteger) {
            out = v.intValue;
            return true;
        }
        if (v.kind != rpvFloat)
            return false;
        const double rounded = std::nearbyint(v.floatValue);
        if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0))
            return false;
        out = qint64(rounded);
        return true;
    }
};

class TRpEvTypeOfFunction : public TRpEvElementFunction {
public:
    void Calculate(TRpEvResult &r) override
    {
        static const char *const names[] = {"INTEGER", "FLOAT", "STRING", "BOOLEAN", "ERROR"};
        if (ArgumentCount() != 1)
            r = wrongArguments("TypeOf");
        else
            r = TRpEvResult::String(QString::fromLatin1(names[Argument(0).kind]));
    }
};

class TRpEvFormatNumericFunction : public TRpEvElementFunction {
public:
    void Calculate(TRpEvResult &r) override
    {
        if (ArgumentCount() != 2 || Argument(0).kind != rpvString || !isNumber(Argument(1))) {
            r = wrongArguments("FORMATNUMERIC");
            return;
        }
        try {
            r = TRpEvResult::String(brym::RpFormatFloat(Argument(0).text, asFloat(Argument(1))));
        } catch (const ERpError &) {
            r = TRpEvResult::Error(RpText(brym::SRpInvalidFormat));
        }
    }
};

template <typename F, typename... Args>
std::function<std::unique_ptr<TRpEvElementFunction>()> maker(Args... args)
{
    return [=] { return std::make_unique<F>(args...); };
}

void registerBuiltIns(TRpFunctionLibrary &library)
{
    const QString vendor = RpText(brym::SRpVendor);
    struct Def {
        const char *name;
        const char *pattern;
        int description;
        const char *signature;
        std::function<std::unique_ptr<TRpEvElementFunction>()> create;
    } defs[] = {
        {"IF", "IF(<Exp>, <X>, <Y>)|", 65023, "5BVV", maker<TRpEvIfFunction>()},
        {"STR", "STR(<X>)|", 64992, "7N", maker<TRpEvStrFunction>()},
        {"UPPER", "UPPER(<X>)|", 64976, "7S", maker<TRpEvCaseFunction>("UPPER", &upper)},
        {"LOWER", "LOWER(<X>)|", 64977, "7S", maker<TRpEvCaseFunction>("LOWER", &lower)},
        {"PRETTY", "PRETTY(<X>)|", 64978, "7S", maker<TRpEvCaseFunction>("PRETTY", &pretty)},
        {"TIME", "TIME|", 64993, "1", maker<TRpEvTimeFunction>()},
        {"DATE", "DATE|", 64994, "1", maker<TRpEvDateFunction>()},
        {"COPY", "COPY(<X>, <St>,<Len>)|", 64996, "7SNN", maker<TRpEvCopyFunction>()},
        {"SUM", "SUM(<X>)|", 64995, "3N", maker<TRpEvSumFunction>()},
        {"COUNT", "COUNT|", 64998, "3", maker<TRpEvCountFunction>()},
        {"MAX", "MAX(<X>)|", 64999, "3V", maker<TRpEvExtremeFunction>(true)},
        {"MIN", "MIN(<X>)|", 65000, "3V", maker<TRpEvExtremeFunction>(false)},
        {"AVERAGE", "AVERAGE(<X>)|", 65001, "3N", maker<TRpEvAverageFunction>()},
        {"TRUE", "TRUE|", 65002, "5", maker<TRpEvConstFunction>(true)},
        {"FALSE", "FALSE|", 65002, "5", maker<TRpEvConstFunction>(false)},
        {"INT", "INT(<X>)|", 65003, "2N", maker<TRpEvIntFunction>()},
        {"FRAC", "FRAC(<X>)|", 65004, "2N", maker<TRpEvFracFunction>()},
        {"SQRT", "SQRT(<X>)|", 65005, "2N", maker<TRpEvSQRTFunction>()},
        {"DIV", "DIV(<X>, <Y>) | ", 64997, "2NN", maker<TRpEvDivFunction>()},
        {"TYPEOF", "TYPEOF(<Exp>)|", 65006, "6N", maker<TRpEvTypeOfFunction>()},
        {"FORMATNUMERIC", "FORMATNUMERIC(<F>,<N>)|", 64979, "7SN",
         maker<TRpEvFormatNumericFunction>()},
    };
    for (Def &d : defs)
        library.Register({QString::fromLatin1(d.name),
                          QString::fromLatin1(d.pattern) + RpText(d.description),
                          QString::fromLatin1(d.signature), vendor, std::move(d.create)});
}

} // namespace

TRpFunctionLibrary &TRpFunctionLibrary::Instance()
{
    static TRpFunctionLibrary *library = [] {
        auto *lib = new TRpFunctionLibrary;
        registerBuiltIns(*lib);
        return lib;
    }();
    return *library;
}
