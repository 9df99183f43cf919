#pragma once
// Texts the toolkit shows on the program's behalf: Qt's own dialogs and standard buttons
// speak Polish (Qt's Polish translations, Debian package qt6-translations-l10n), and the
// application title heads every message box that has no caption of its own.

#include <QString>

namespace brym {

inline constexpr const char *kApplicationTitle = "admin";

// Loads Qt's Polish translations (qtbase_pl.qm in Qt's translations folder) into the
// application, once. False when the file is missing or cannot be read.
bool installPolishTranslations();

// Sets the application title (never Qt's application display name, which would end every
// window's caption).
void setApplicationTitle(const QString &title);
// The title a message box without a caption carries: "admin" unless set otherwise, never
// the program file's name.
QString applicationTitle();

// The start-up of main(): the Polish translations and the title "admin". True when the
// translations were loaded.
bool prepareApplicationTexts();

} // namespace brym
