#pragma once
// What the fuzz targets share: the offscreen application that text drawing needs, quiet
// Qt warnings (every damaged image would print one), and the bytes of an input as a Qt
// byte array (no copy).

#include <QByteArray>
#include <QGuiApplication>
#include <cstddef>
#include <cstdint>

namespace brym::fuzz {

inline void ensureGuiApplication()
{
    static int argc = 1;
    static char name[] = "brym_fuzz";
    static char *argv[] = {name, nullptr};
    if (!QGuiApplication::instance()) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        new QGuiApplication(argc, argv);
    }
}

inline void silenceQtMessages()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

inline QByteArray inputBytes(const uint8_t *data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}

} // namespace brym::fuzz
