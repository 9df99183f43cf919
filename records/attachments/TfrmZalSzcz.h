#pragma once
// Detail dialog of one attachment: number, title, entry and validity dates, text. OK checks
// every field and writes the attachment in a transaction before the dialog closes; a
// refusal or a failed write keeps it open with everything typed.

#include "core/settings/FormaOkna.h"
#include "records/shared/UruchomOkno.h"
#include "records/attachments/TZalacznik.h"

#include <QDate>
#include <QDialog>
#include <QSqlDatabase>
#include <optional>

namespace Ui { class TfrmZalSzcz; }
class QLineEdit;
class QDateEdit;

class TfrmZalSzcz : public QDialog {
    Q_OBJECT
public:
    explicit TfrmZalSzcz(QWidget *parent = nullptr);
    ~TfrmZalSzcz() override;

    // Fills the dialog from the attachment and shows it modally (uruchom). True when OK
    // wrote it; the attachment then holds what was written (a new one its key).
    bool WykonajForm(TZalacznik &zalacznik, const QSqlDatabase &db, const QDate &dataOdniesienia,
                     const brym::UruchomOkno &uruchom);
    // The filling alone.
    void przygotuj(const TZalacznik &zalacznik, const QSqlDatabase &db, const QDate &dataOdniesienia);
    // OK: the checks of every field in turn (the first refusal told, the focus on its field,
    // false); then the write in a transaction and true. A failed write is thrown
    // (brym::SqlFailure) and leaves the attachment and the fields as they were.
    bool bOKClick();
    // The checks made when a field is left; false (told, focus back) when refused.
    bool eNrZalExit();
    bool eDataOdExit();
    bool eDataDoExit();

    const TZalacznik &zalacznik() const { return m_zalacznik; }


protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    brym::FormaOkna<TfrmZalSzcz, Ui::TfrmZalSzcz> ui;
    bool sprawdzDate(QLineEdit *edycja, bool pustaDozwolona);
    void wejscieDoDaty(QLineEdit *edycja, QDateEdit *data);

    TZalacznik m_zalacznik;
    QSqlDatabase m_db;
    QDate m_dataOdniesienia;
    bool m_sprawdzanie = false;   // a check is telling the user: no further check meanwhile
};

extern TfrmZalSzcz *frmZalSzcz;

namespace brym {
// A number as the attachment's number field takes it: decimal digits with an optional sign,
// within the range of a 32-bit integer; nothing else.
std::optional<int> liczbaCalkowita(const QString &tekst);
} // namespace brym
