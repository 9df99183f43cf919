#pragma once
// Report expression evaluator: compiles an expression text once into a queue of elements
// in prefix order and evaluates the queue as often as the report asks. Knows integer,
// float and string constants, dataset fields, named expressions of two environments (the
// report's and the global one), the built-in functions and their aggregates, and the
// arithmetic, comparison and logical operators.

#include "reportengine/base/RpFormatFloat.h"
#include "reportengine/data/RpDataSet.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

enum TRpEvKind : quint8 { rpvInteger = 0, rpvFloat = 1, rpvString = 2, rpvBool = 3, rpvError = 4 };

// One value of an expression; texts are at most 255 characters.
struct TRpEvResult {
    static constexpr int kMaxText = 255;

    TRpEvKind kind = rpvInteger;
    qint32 intValue = 0;
    double floatValue = 0;
    QString text;           // string value, or the message of an error
    bool boolValue = false;

    static TRpEvResult Integer(qint32 v);
    static TRpEvResult Float(double v);
    static TRpEvResult String(const QString &s);
    static TRpEvResult Bool(bool b);
    static TRpEvResult Error(const QString &message);
    bool operator==(const TRpEvResult &o) const;
};

// A result as text: integer digits, float general form, the boolean texts, string or message.
QString RpResultToText(const TRpEvResult &r);
// Orders two texts byte by byte in the program's single-byte code page (a prefix first):
// negative, 0 or positive.
int RpCompareTexts(const QString &a, const QString &b);

class TRpFiFo;
class TRpEvEnvironment;

class TRpEvElement {
public:
    virtual ~TRpEvElement() = default;
    // Reads its operands from the queue and fills result.
    virtual void Value(TRpFiFo &queue, TRpEvResult &result) = 0;
    virtual void Reset() {}
    bool IsAggregate() const { return m_aggregate; }

protected:
    bool m_aggregate = false;
};

using TRpEvElementPtr = std::unique_ptr<TRpEvElement>;

// The compiled queue.
class TRpFiFo {
public:
    bool aggregate = false;

    void Append(TRpEvElementPtr e) { m_elements.push_back(std::move(e)); }
    void Rewind() { m_pos = 0; }
    // The next element, or null past the end.
    TRpEvElement *Next() { return m_pos < m_elements.size() ? m_elements[m_pos++].get() : nullptr; }
    const std::vector<TRpEvElementPtr> &Elements() const { return m_elements; }

private:
    std::vector<TRpEvElementPtr> m_elements;
    size_t m_pos = 0;
};

enum TRpOperator : quint8 {
    rpoLess, rpoLessEqual, rpoGreater, rpoGreaterEqual, rpoEqual, rpoNotEqual,
    rpoAdd, rpoSubtract, rpoOr, rpoMultiply, rpoDivide, rpoAnd
};

class TRpEvElementOperator : public TRpEvElement {
public:
    explicit TRpEvElementOperator(TRpOperator op) : m_op(op) {}
    void Value(TRpFiFo &queue, TRpEvResult &result) override;
    TRpOperator Operator() const { return m_op; }
    // Applies the operator to two operands (exposed for the aggregates and tests).
    static TRpEvResult Apply(TRpOperator op, TRpEvResult left, TRpEvResult right);

private:
    TRpOperator m_op;
};

// Negation of the operand that follows ("not").
class TRpEvElementNot : public TRpEvElement {
public:
    void Value(TRpFiFo &queue, TRpEvResult &result) override;
};

class TRpEvElementConstant : public TRpEvElement {
public:
    explicit TRpEvElementConstant(const TRpEvResult &v) : m_value(v) {}
    void Value(TRpFiFo &, TRpEvResult &result) override { result = m_value; }
    void SetConstant(const TRpEvResult &v) { m_value = v; }

private:
    TRpEvResult m_value;
};

class TRpEvElementString : public TRpEvElement {
public:
    explicit TRpEvElementString(const QString &s) : m_text(s) {}
    void Value(TRpFiFo &, TRpEvResult &result) override { result = TRpEvResult::String(m_text); }
    void SetText(const QString &s) { m_text = s; }

private:
    QString m_text;
};

class TRpEvElementError : public TRpEvElement {
public:
    explicit TRpEvElementError(const QString &message) : m_message(message) {}
    void Value(TRpFiFo &, TRpEvResult &result) override { result = TRpEvResult::Error(m_message); }

private:
    QString m_message;
};

class TRpEvElementArgumentEnd : public TRpEvElement {
public:
    void Value(TRpFiFo &, TRpEvResult &) override {}
};

class TRpEvElementDataField : public TRpEvElement {
public:
    TRpEvElementDataField(brym::RpDataSet *dataSet, int index) : m_dataSet(dataSet), m_index(index) {}
    void Value(TRpFiFo &, TRpEvResult &result) override;
    brym::RpDataSet *DataSet() const { return m_dataSet; }
    int Index() const { return m_index; }

private:
    brym::RpDataSet *m_dataSet;
    int m_index;
};

// Base of the built-in functions: evaluates its arguments up to the argument end, lets
// an aggregate accumulate while the queue aggregates, then calculates.
class TRpEvElementFunction : public TRpEvElement {
public:
    void Value(TRpFiFo &queue, TRpEvResult &result) override;
    virtual void Aggregate() {}
    virtual void Calculate(TRpEvResult &result) { result = TRpEvResult::Error(QString()); }

protected:
    // Evaluates every argument element up to the argument end into m_args.
    void CollectArguments(TRpFiFo &queue);
    int ArgumentCount() const { return int(m_args.size()); }
    TRpEvResult Argument(int i) const { return m_args[size_t(i)]; }

    std::vector<TRpEvResult> m_args;
};

class TRpEvEmbeddedFunction;

// Refers to a named expression of an environment (not owned).
class TRpEvElementWrapper : public TRpEvElement {
public:
    explicit TRpEvElementWrapper(TRpEvEmbeddedFunction *entry) : m_entry(entry) {}
    void Value(TRpFiFo &queue, TRpEvResult &result) override;

private:
    TRpEvEmbeddedFunction *m_entry;
};

class TRpEvaluator {
public:
    TRpEvaluator();
    ~TRpEvaluator();
    TRpEvaluator(const TRpEvaluator &) = delete;
    TRpEvaluator &operator=(const TRpEvaluator &) = delete;

    // Datasets searched for field names (not owned; may be null).
    void SetDataSets(const brym::RpDataSetList *dataSets) { m_dataSets = dataSets; }
    const brym::RpDataSetList *DataSets() const { return m_dataSets; }
    // The local environment (the report's named expressions; not owned; may be null).
    void SetEnvironment(TRpEvEnvironment *env) { m_environment = env; }
    TRpEvEnvironment *Environment() const { return m_environment; }

    void Prepare(const QString &expression);
    void Unprepare();
    bool Prepared() const { return m_prepared; }

    // Throws ERpError "Evaluator not prepared" when not prepared, ERpIntOverflow when an
    // integer leaves the 32-bit range.
    TRpEvResult Value();
    void DoAggregate();
    void Reset();
    bool IsAggregate() const;

    TRpFiFo *Queue() const { return m_queue.get(); }

private:
    friend class TRpExprCompiler;
    const brym::RpDataSetList *m_dataSets = nullptr;
    std::unique_ptr<TRpFiFo> m_queue;
    bool m_prepared = false;
    TRpEvEnvironment *m_environment = nullptr;
};

// A named expression of an environment.
class TRpEvEmbeddedFunction {
public:
    explicit TRpEvEmbeddedFunction(const QString &expression) : m_expression(expression) {}
    void Value(TRpEvResult &result);
    void Reset() { m_evaluator.Reset(); }
    TRpEvaluator &Evaluator() { return m_evaluator; }
    const QString &Expression() const { return m_expression; }

private:
    TRpEvaluator m_evaluator;
    QString m_expression;
    bool m_inUse = false;
};

// Named expressions searched after the report's own names.
class TRpEvEnvironment {
public:
    TRpEvEnvironment() = default;
    ~TRpEvEnvironment();
    TRpEvEnvironment(const TRpEvEnvironment &) = delete;
    TRpEvEnvironment &operator=(const TRpEvEnvironment &) = delete;

    // Adds an entry unless the name (upper-cased) exists; a prepared environment
    // prepares the new entry at once.
    void AddFunction(const QString &name, const QString &expression);
    void DeleteFunction(const QString &name);
    void Clear();

    int Count() const { return int(m_entries.size()); }
    QStringList Names() const;
    // The expressions in entry order (streamed as "DATA").
    QStringList Data() const;
    // Gives entry i a new named expression data[i].
    void SetData(const QStringList &data);

    TRpEvEmbeddedFunction *Find(const QString &name) const;
    // A wrapper of the entry, or an error element "Unknown function : name".
    TRpEvElementPtr Lookup(const QString &name) const;
    // First element of the entry's compiled queue; null when unknown or not prepared.
    TRpEvElement *GetFunctionElement(const QString &name) const;
    static void SetIntegerConstant(TRpEvElement *element, qint32 value);
    static void SetStringConstant(TRpEvElement *element, const QString &text);
    static void SetResultConstant(TRpEvElement *element, const TRpEvResult &value);
    TRpEvResult GetFunctionValue(const QString &name) const;

    void Prepare();
    void Unprepare();
    int PrepareCount() const { return m_prepareCount; }

    void SetDataSets(const brym::RpDataSetList *dataSets);
    const brym::RpDataSetList *DataSets();

    // The process-wide environment ("AppStartTime", "AppStartDate", "AppName").
    static TRpEvEnvironment &Global();

private:
    void prepareEntry(TRpEvEmbeddedFunction &entry);

    std::vector<std::pair<QString, std::unique_ptr<TRpEvEmbeddedFunction>>> m_entries;
    int m_prepareCount = 0;
    bool m_releasing = false;
    const brym::RpDataSetList *m_dataSets = nullptr;
    std::unique_ptr<brym::RpDataSetList> m_ownDataSets;
};

inline TRpEvEnvironment &RpGlobalEnvironment() { return TRpEvEnvironment::Global(); }

// The function library: built-in function names in registration order.
struct TRpLibraryEntry {
    QString name;
    QString description;
    QString signature;
    QString vendor;
    std::function<std::unique_ptr<TRpEvElementFunction>()> create;
};

class TRpFunctionLibrary {
public:
    static TRpFunctionLibrary &Instance();
    void Register(TRpLibraryEntry entry) { m_entries.push_back(std::move(entry)); }
    // The entry of name (letters in any case), or null.
    const TRpLibraryEntry *Find(const QString &name) const;
    const std::vector<TRpLibraryEntry> &Entries() const { return m_entries; }

private:
    std::vector<TRpLibraryEntry> m_entries;
};

void RegisterRpFunction(std::function<std::unique_ptr<TRpEvElementFunction>()> create,
                        const QString &name, const QString &description,
                        const QString &vendor, const QString &signature);
