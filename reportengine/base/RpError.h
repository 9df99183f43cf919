#pragma once
// Exceptions of the report engine.

#include <QString>
#include <stdexcept>

// An error of the report engine carrying one of its texts.
class ERpError : public std::runtime_error {
public:
    explicit ERpError(const QString &message)
        : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// A page stream or report file that cannot be read or written.
class ERpStreamError : public ERpError {
public:
    using ERpError::ERpError;
};

// An integer result outside the signed 32-bit range.
class ERpIntOverflow : public ERpError {
public:
    ERpIntOverflow() : ERpError(QStringLiteral("Przekroczony zakres liczby całkowitej")) {}
};
