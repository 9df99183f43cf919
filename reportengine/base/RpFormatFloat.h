#pragma once
// Formatting of a number by a mask: "0" a digit always shown, "#" a digit shown when
// significant, "." the decimal point, "," thousands grouping, "E+"/"E-" scientific
// notation, quoted text literal, ";" separating the sections for positive, negative and
// zero values. An empty mask gives the general form.

#include <QString>

namespace brym {

// Throws ERpError when the value cannot be formatted (not finite, unbalanced quote).
QString RpFormatFloat(const QString &mask, double value);

} // namespace brym

// Float in the shortest general form of the platform (15 significant digits).
QString RpFloatToText(double v);
