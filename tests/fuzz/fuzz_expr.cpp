// Fuzz target: an expression text is compiled, evaluated, aggregated and evaluated again.
#include "FuzzSupport.h"
#include "reportengine/base/RpError.h"
#include "reportengine/expr/RpExpr.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TRpEvaluator evaluator;
    evaluator.Prepare(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    try {
        evaluator.Value();
        evaluator.DoAggregate();
        evaluator.Value();
    } catch (const ERpError &) {
    }
    evaluator.IsAggregate();
    evaluator.Reset();
    return 0;
}
