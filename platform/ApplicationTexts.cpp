#include "platform/ApplicationTexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>

namespace brym {

namespace {

QPointer<QTranslator> g_translator;
QString g_title = QString::fromLatin1(kApplicationTitle);

} // namespace

bool installPolishTranslations()
{
    if (g_translator)
        return true;
    auto *translator = new QTranslator(QCoreApplication::instance());
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!translator->load(QLocale(QLocale::Polish, QLocale::Poland), QStringLiteral("qtbase"),
                          QStringLiteral("_"), folder)
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    g_translator = translator;
    return true;
}

void setApplicationTitle(const QString &title)
{
    // Not Qt's application display name: a desktop's window manager would append that to
    // every window's caption ("Dane osobowe — admin"). The task bar shows the main window's
    // caption, which names the program.
    g_title = title;
}

QString applicationTitle() { return g_title; }

bool prepareApplicationTexts()
{
    setApplicationTitle(QString::fromLatin1(kApplicationTitle));
    return installPolishTranslations();
}

} // namespace brym
