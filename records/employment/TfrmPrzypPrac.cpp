/*
 * Read-only view of a person's work-station assignments. wypelnij reads OPracow joined with
 * OStrukt, newest start first. For each assignment it writes the structure path as an indented
 * tree, the station's short name, its dates and a separator line. tekst returns the text that was
 * built.
 */
#include "records/employment/TfrmPrzypPrac.h"

#include "ui_TfrmPrzypPrac.h"

#include "core/formats/FormatyProgramu.h"
#include "core/structure/StrukturaDrzewa.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "platform/SqlRun.h"

using namespace brym;

TfrmPrzypPrac::TfrmPrzypPrac(QWidget *parent) : QDialog(parent), ui(this)
{
    ui->setupUi(this);
    setProperty("HelpContext", 31400);
    connect(ui->bZamknij, &QPushButton::clicked, this, brym::guarded(this, &QDialog::reject));
    ui.pamietajUklad();
}

TfrmPrzypPrac::~TfrmPrzypPrac() = default;

QString TfrmPrzypPrac::tekst() const { return ui->mPrzypPrac->toPlainText(); }

void TfrmPrzypPrac::wypelnij(const QSqlDatabase &db, int idOsoby)
{
    ui->mPrzypPrac->clear();
    QStringList linie;
    try {
        QSqlQuery q = sqlRun(db,
            QStringLiteral("SELECT OStrukt.skrotNazwa, OPracow.DataZatr, OPracow.Datazak, OStrukt.IdRodzStrukt\n"
                           "FROM OPracow,OStrukt\nWHERE ((OPracow.IdPrac = ?) AND\n"
                           "(Opracow.IdStan = OStrukt.Id))\nORDER BY OPracow.DataZatr DESC"),
            {idOsoby});
        while (q.next()) {
            // The structure path is looked up from column 3, IdRodzStrukt.
            QStringList przodkowie = StrukturaDrzewa::SciezkaStruktury(q.value(3).toInt(), db)
                                         .split(QLatin1Char('\r'));
            przodkowie.removeLast();   // each name ends with "\r"
            // Each level is indented three more spaces. For a two-level path the names get 0 and 3
            // spaces, and the station and its dates get 6.
            for (int i = 0; i < przodkowie.size(); ++i)
                linie << QString(3 * i, QLatin1Char(' ')) + przodkowie.at(i);
            const QString wciecie(3 * int(przodkowie.size()), QLatin1Char(' '));
            linie << wciecie + q.value(0).toString();
            // A missing start date is replaced by blank padding, so the dash stays in line with
            // dated rows.
            QString daty = q.value(1).isNull()
                ? QStringLiteral("           - ")
                : FormatyProgramu::formatDate(q.value(1).toDate()) + QStringLiteral(" - ");
            if (!q.value(2).isNull())
                daty += FormatyProgramu::formatDate(q.value(2).toDate());
            linie << wciecie + daty;
            linie << QStringLiteral(" --------------------------------------------------------------------- ");
        }
    } catch (const SqlFailure &e) {
        // On an error the lines gathered before it are still shown.
        Messages::error(e.text());
    }
    ui->mPrzypPrac->setPlainText(linie.join(QLatin1Char('\n')));
}
