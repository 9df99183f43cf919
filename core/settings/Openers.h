#pragma once
// Windows that the core opens but that live in the libraries above it (personal data,
// employment, import, occupations, attachments in records; the print menu in printouts; ...).
// The core asks for them by name; the application registers the real window behind each name
// at start-up.
// A name with nothing registered shows a plain information box and returns kNotAvailable.

#include <QString>
#include <QVariant>
#include <functional>

class QWidget;

namespace brym {

class Openers {
public:
    // Runs the window for the arguments and returns its outcome (what each name returns is
    // documented with the name below).
    using Opener = std::function<QVariant(QWidget *parent, const QVariantList &args)>;

    static void registerOpener(const QString &name, Opener opener);
    static void unregisterOpener(const QString &name);
    static bool isRegistered(const QString &name);
    static QVariant open(const QString &name, QWidget *parent, const QVariantList &args = {});

    static const QString kNotAvailableText;
};

// Names used by the main window, with their arguments and results.
namespace opener {
// Structure editor: no arguments (its tree was built by the caller); returns bool confirmed.
inline const QString kStrukturaEdytor = QStringLiteral("TfrmtvStrukt");
// Attachments: args (station Id, owner kind 0[, the short name of the element chosen in the
// main window]); result ignored.
inline const QString kZalaczniki = QStringLiteral("TfrmZalaczniki");
// Personal data: args (full-access lock already held: bool[, Id of the element selected in
// the main tree]); result ignored.
inline const QString kDaneOsobowe = QStringLiteral("TfrmDanOs");
// Employment of a station: args (station Id); result ignored.
inline const QString kZatrudnienie = QStringLiteral("TfrmZatrudnienie");
// Import of personal and employment data: no arguments; result ignored.
inline const QString kImport = QStringLiteral("TfrmWczytZatr");
// Occupations dictionary: no arguments; result ignored.
inline const QString kZawody = QStringLiteral("TfrmAdminZawody");
// Administrative operations: no arguments; returns bool "the structure or its options changed".
inline const QString kAdministracja = QStringLiteral("TfrmAdministracja");
// Print menu: no arguments; result ignored.
inline const QString kWydruki = QStringLiteral("TfrmWydruk");
// Help: args (help context number) shows that topic; args (kPomocZamknij) closes every
// help window (the main window does it when destroyed). Result ignored.
inline const QString kPomoc = QStringLiteral("Pomoc");
inline const QString kPomocZamknij = QStringLiteral("HELP_QUIT");

// Names used by the administrative operations.
// Export of employed persons: no arguments; result ignored.
inline const QString kEksportZatrudnionych = QStringLiteral("TfrmZapZatr");
// Protective-measures dictionaries: no arguments; result ignored.
inline const QString kSlownikiOchron = QStringLiteral("TfrmAdminOchr");
// Personal-data processing report: no arguments; result ignored.
inline const QString kRaportPrzetwarzania = QStringLiteral("TfrmAbi");
// Restore of deleted items (its function lock is held by the caller): no arguments;
// result ignored.
inline const QString kPrzywracanie = QStringLiteral("TfrmPrzywracanie");
// Error listing "BRYM_BL.TXT" of an import: args (file path[, help context of the window]);
// result ignored.
inline const QString kListaBledow = QStringLiteral("TfrmBlad");

// Names used by the print menu and the attachments window.
// Employee lists: no arguments; result ignored.
inline const QString kWykazPracownikow = QStringLiteral("TfrmWydrWykPrac");
// Employee data card: no arguments; result ignored.
inline const QString kDanePracownika = QStringLiteral("TfrmWydrPrac");
// Cost analysis: no arguments; result ignored.
inline const QString kAnalizaKosztow = QStringLiteral("TfrmAnalizaKoszt");
// Attachment report: args (attachment Id[, mode: 1 print, 2 preview (default);
// dates box checked: bool, default true; footer text: string]); returns bool "it ran".
inline const QString kRaportZalacznika = QStringLiteral("TrpZalacznikFrm");
} // namespace opener

} // namespace brym
