#pragma once
// Files of the employment import and export: where the working file (the error listing
// "BRYM_BL.TXT") is kept, and how a listing's bytes become text.

#include <QByteArray>
#include <QString>

namespace brym {

inline constexpr const char *kPlikBledow = "BRYM_BL.TXT";

// The file of that name in the program's folder when the folder is writable, else in the
// user's data folder of the program (created when missing).
QString plikRoboczy(const QString &nazwa);

// The text of a data file: UTF-8 (with or without its byte-order mark) when the bytes are
// valid UTF-8, else Windows-1250.
QString tekstPlikuDanych(const QByteArray &bajty);

} // namespace brym
