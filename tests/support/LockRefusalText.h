#pragma once
// The refusal a lock shows when another computer holds the record or the function, word for
// word as the user reads it, so that a changed text is caught: the beginning the caller gives
// (what is locked), the moment the lock was taken in the program's date-and-time form, and the
// computer holding it. Header-only: it needs the core library, which the support library does
// not link.

#include "core/formats/FormatyProgramu.h"

#include <QDateTime>
#include <QString>

namespace brym::test {

inline QString lockRefusalText(const QString &beginning, const QDateTime &moment, const QString &computer)
{
    return beginning + FormatyProgramu::formatDateTime(moment) + QStringLiteral("\n\r")
        + QStringLiteral("przez użytkownika pracującego na komputerze ") + computer + QStringLiteral(".")
        + QStringLiteral("\n\r") + QStringLiteral("Ponów próbę później.");
}

} // namespace brym::test
