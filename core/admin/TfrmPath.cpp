/*
 * Implements the paths dialog. FormShow fills the three edits from the settings file's GLOBAL
 * group. The choose buttons put a picked file or folder into an edit and focus it. Leaving an edit
 * runs its check through the event filter, which writes the setting or shows a message. The
 * database path must name an existing file whose name matches the alias's database file, the logo
 * folder must exist, and the documents folder must only be non-empty. OK saves nothing itself;
 * every save comes from an edit's exit check.
 */
#include "core/admin/TfrmPath.h"
#include "ui_TfrmPath.h"

#include "core/connection/ArchiwumBazy.h"
#include "core/settings/SciezkiPlikow.h"
#include "core/settings/TMyIniFile.h"
#include "platform/AliasRegistry.h"
#include "platform/Dialogs.h"
#include "platform/Guard.h"
#include "platform/Messages.h"

#include <QFileInfo>
#include <QFocusEvent>

namespace {

const QString kGrupa = QStringLiteral("GLOBAL");

// With no settings file loaded the value is not written, and no message is shown.
void zapisz(const char *klucz, const QString &wartosc)
{
    if (MyIniFile)
        MyIniFile->ZapiszStr(kGrupa, QLatin1String(klucz), wartosc);
}

QString zapisana(const char *klucz)
{
    const QString wartosc = MyIniFile ? MyIniFile->CzytajStr(kGrupa, QLatin1String(klucz)) : QString();
    // A key missing from the settings file comes back as TMyIniFile::kBrakKlucza; it is turned
    // into an empty string, so the edit shows nothing instead of that marker.
    return wartosc == QLatin1String(TMyIniFile::kBrakKlucza) ? QString() : wartosc;
}

// File name of the working database as the alias names it.
QString plikAliasu()
{
    const QString alias = MyIniFile ? MyIniFile->PobierzAlias(false) : QString();
    // Goes from the alias to its server name in the registry, then to that connection's database
    // file, then to the bare file name, so ePathExit compares names without folders.
    return brym::nazwaPlikuSciezki(brym::plikPolaczenia(brym::AliasRegistry().serverName(alias)));
}

} // namespace

const QString TfrmPath::kBlednaSciezka = QStringLiteral("Błąd! Niepoprawna ścieżka dostepu: \n\r");
const QString TfrmPath::kSkontaktujSie = QStringLiteral(
    "Skontaktuj się z administratorem systemu, \n\rw celu ustalenia prawidłowej ścieżki dostępu do bazy danych!");

TfrmPath::TfrmPath(QWidget *parent) : QDialog(parent), m_ui(this)
{
    m_ui->setupUi(this);
    setProperty("HelpContext", kKontekstPomocy);
    // Pairing each button with its handler lets one loop wrap all three in guarded the same way.
    const std::pair<QAbstractButton *, void (TfrmPath::*)()> przyciski[] = {
        {m_ui->bWybierzPath, &TfrmPath::bWybierzPathClick},
        {m_ui->bWybierzPathKonf, &TfrmPath::bWybierzPathKonfClick},
        {m_ui->bWybierzPathObieg, &TfrmPath::bWybierzPathObiegClick}};
    for (const auto &[przycisk, obsluga] : przyciski)
        connect(przycisk, &QAbstractButton::clicked, this, brym::guarded(this, obsluga));
    connect(m_ui->bOK, &QAbstractButton::clicked, this, &QDialog::accept);
    // Each of these edits runs its own exit check when the filter sees its focus-out.
    for (QLineEdit *edit : {m_ui->ePath, m_ui->ePathLogo, m_ui->ePathObieg})
        edit->installEventFilter(this);
}

TfrmPath::~TfrmPath() = default;

void TfrmPath::FormShow(int prawoArchiwum)
{
    // With the right equal to 1 the path can be seen but not typed over. The filter then skips its
    // check, so it is never saved from this window.
    m_ui->ePath->setReadOnly(prawoArchiwum == 1);
    m_ui->ePath->setText(zapisana("path"));
    m_ui->ePathLogo->setText(zapisana("pathLogo"));
    m_ui->ePathObieg->setText(zapisana("pathObieg"));
}

void TfrmPath::bWybierzPathClick()
{
    // The file dialog opens in the folder of the path already shown.
    const QString plik = brym::Dialogs::openFileName(this, QStringLiteral("Wybierz plik bazy danych Ryzyko**.gdb"),
                                                     brym::KatalogPliku(m_ui->ePath->text()),
                                                     QStringLiteral("Databases (*.fdb *.gdb)"));
    if (plik.isEmpty())
        return;
    m_ui->ePath->setText(plik);
    // The chosen file is not saved yet. Taking the focus means the exit check validates and saves
    // it when the focus next leaves the edit.
    m_ui->ePath->setFocus();
}

void TfrmPath::bWybierzPathKonfClick()
{
    wybierzKatalog(m_ui->ePathLogo, QStringLiteral("Wybierz katalog z logo"));
}

void TfrmPath::bWybierzPathObiegClick()
{
    wybierzKatalog(m_ui->ePathObieg, QStringLiteral("Wybierz katalog z wydrukami"));
}

void TfrmPath::wybierzKatalog(QLineEdit *edit, const QString &tytul)
{
    const QString katalog = brym::Dialogs::existingDirectory(this, tytul, edit->text());
    if (katalog.isEmpty())
        return;
    edit->setText(katalog);
    edit->setFocus();
}

bool TfrmPath::ePathExit()
{
    const QString tekst = m_ui->ePath->text().trimmed();
    // An empty entry, or one of spaces only, is always accepted and clears the saved path.
    if (tekst.isEmpty()) {
        zapisz("path", QString());
        return true;
    }
    // A file that is not there is never saved: the database path would point nowhere.
    if (!QFileInfo(tekst).isFile()) {
        brym::Messages::information(kBlednaSciezka + tekst);
        return false;
    }
    // Only the name part is compared: the same database may be reached from another folder.
    const QString alias = plikAliasu();
    // An empty alias file name refuses every path. Case is ignored, so "C:/Dane/RYZYKO.GDB"
    // matches an alias file "ryzyko.gdb".
    if (alias.isEmpty() || brym::nazwaPlikuSciezki(tekst).compare(alias, Qt::CaseInsensitive) != 0) {
        brym::Messages::information(kSkontaktujSie);
        return false;
    }
    // The trimmed text is saved, not the text as typed.
    zapisz("path", tekst);
    return true;
}

bool TfrmPath::ePathLogoExit()
{
    const QString tekst = m_ui->ePathLogo->text();
    // The logo folder must exist as a directory; an existing file is refused.
    if (tekst.isEmpty() || !QFileInfo(tekst).isDir()) {
        brym::Messages::information(kBlednaSciezka + tekst);
        return false;
    }
    zapisz("pathLogo", tekst);
    return true;
}

bool TfrmPath::ePathObiegExit()
{
    const QString tekst = m_ui->ePathObieg->text();
    // This folder is only checked for being non-empty; its existence is not tested.
    if (tekst.isEmpty()) {
        brym::Messages::information(kBlednaSciezka + tekst);
        return false;
    }
    zapisz("pathObieg", tekst);
    return true;
}

bool TfrmPath::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && !m_sprawdzam) {
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
            // The flag covers all three checks, so focus changes caused by a message box do not
            // start another check while one runs.
            m_sprawdzam = true; // the message box takes the focus
            if (watched == m_ui->ePath && !m_ui->ePath->isReadOnly())
                brym::runGuarded([this] { ePathExit(); });
            else if (watched == m_ui->ePathLogo)
                brym::runGuarded([this] { ePathLogoExit(); });
            else if (watched == m_ui->ePathObieg)
                brym::runGuarded([this] { ePathObiegExit(); });
            m_sprawdzam = false;
        }
    }
    return QDialog::eventFilter(watched, event);
}
