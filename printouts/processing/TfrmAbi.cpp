/*
 * Builds and runs the report on the processing of personal data. TfrmRpDaneABI is a landscape
 * report: a title band that replaces the enterprise logo band, column heads, and a detail band
 * that fills one label per column from the current row of a dataset. TfrmAbi queries the persons
 * for the radio group's choice, copies the rows into a table model and keeps the query open so
 * that the same dataset can feed the report. Drukuj gives the dataset to the report for one run
 * and takes it back afterwards. zamknijListe and the destructor detach the report before the query
 * is released, so the report is not left holding that dataset.
 */
#include "printouts/processing/TfrmAbi.h"

#include "ui_TfrmAbi.h"

#include "core/login/Sesja.h"
#include "core/settings/LayoutPersistence.h"
#include "platform/Guard.h"
#include "platform/Messages.h"
#include "printouts/pipeline/WidoczneStanowiska.h"
#include "printouts/pipeline/ZapytaniaWydruku.h"
#include "platform/SqlRun.h"
#include "reportengine/controls/RpShape.h"
#include "core/formats/PolskiPorzadek.h"

#include <QCloseEvent>
#include <QDateTime>
#include <QHeaderView>
#include <QStandardItemModel>

using namespace brym;

TfrmAbi *frmAbi = nullptr;

namespace {

// Columns of a person's line: left edge and width (millimetres), the field.
struct Kolumna {
    double lewa, szerokosc;
    const char *pole;
};
// The order of this table must match the detail labels the constructor builds, because
// OnBeforePrint uses the same index i in m_kolumny and kKolumny. A null field marks the name
// column, which joins NAZWISKO and IMIE. For example, the fourth entry starts at 81 mm and is 76
// mm wide, so its label sits at 82 mm and is 74 mm wide.
const Kolumna kKolumny[] = {
    {0, 27, "NEP"},          {27, 27, "PESEL"},       {54, 27, "NIP"},
    {81, 76, nullptr},       {157, 25, "DATAINSERT"}, {182, 35, "UZYTKINSERT"},
    {217, 25, "DATAUPDATE"}, {242, 35, "UZYTKUPDATE"},
};

// Returns an empty string for a null dataset, an unknown field, a dataset at eof or a null value.
// With a null ds the index is -1, so eof() is not called on it. Dates and date-times print only
// their date part, as yyyy-MM-dd. Any other value is converted to text and trimmed.
QString tekstPola(const RpDataSet *ds, const char *nazwa)
{
    const int i = ds ? ds->fieldIndex(QString::fromLatin1(nazwa)) : -1;
    if (i < 0 || ds->eof())
        return QString();
    const QVariant v = ds->fieldValue(i);
    if (v.isNull())
        return QString();
    if (v.metaType().id() == QMetaType::QDateTime || v.metaType().id() == QMetaType::QDate)
        return v.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"));
    return v.toString().trimmed();
}

QString nazwiskoImie(const RpDataSet *ds)
{
    // The surname and first name are joined by one space, so a row with both fields empty still
    // gives " ".
    return tekstPola(ds, "NAZWISKO") + QStringLiteral(" ") + tekstPola(ds, "IMIE");
}

} // namespace

TfrmRpDaneABI::TfrmRpDaneABI(QObject *owner) : TRpRaportModulu(owner, rpOrientationLandscape)
{
    TytulPodgladu = QStringLiteral("Raport z przetwarzania danych osobowych");
    PrintIfEmpty = true;
    // No enterprise on this report: its title band carries the title.
    Czesci.RpBLogo->OnBeforePrint = [](TRpCustomBand *, bool &drukuj) { drukuj = false; };
    RpBandTytul = new TRpChildBand(this);
    RpBandTytul->SetParentBand(Czesci.RpBLogo);
    RpBandTytul->Size()->SetHeight(10);
    lTytul = Etykieta(RpBandTytul, 0, 2, Szerokosc(), QString(), 11, true);
    lTytul->SetAlignment(rpAlignCenter);

    // Under the title on page 1 and at the top of every further page.
    ChildBand1 = CreateBand(rbColumnHeader);
    ChildBand1->Size()->SetHeight(11);
    // The two group heads at top 0 are each 60 mm wide and span the pair of columns under them:
    // 157 + 60 = 217 covers Data (25) and Identyfikator (35), and 217 + 60 = 277 covers the last
    // pair. The second row of heads sits at 5.5 mm, below the group heads.
    const double top = 5.5;
    Etykieta(ChildBand1, 0, top, 27, QStringLiteral("NEP"), 9, true);
    Etykieta(ChildBand1, 27, top, 27, QStringLiteral("PESEL"), 9, true);
    Etykieta(ChildBand1, 54, top, 27, QStringLiteral("NIP"), 9, true);
    Etykieta(ChildBand1, 81, top, 76, QStringLiteral("Nazwisko, imię"), 9, true);
    Etykieta(ChildBand1, 157, 0, 60, QStringLiteral("Pierwsze wprowadzenie danych"), 9, true);
    Etykieta(ChildBand1, 157, top, 25, QStringLiteral("Data"), 9, true);
    Etykieta(ChildBand1, 182, top, 35, QStringLiteral("Identyfikator"), 9, true);
    Etykieta(ChildBand1, 217, 0, 60, QStringLiteral("Ostatnia aktualizacja danych"), 9, true);
    Etykieta(ChildBand1, 217, top, 25, QStringLiteral("Data"), 9, true);
    Etykieta(ChildBand1, 242, top, 35, QStringLiteral("Identyfikator"), 9, true);

    RpBand1 = CreateBand(rbDetail);
    RpBand1->Size()->SetHeight(5);
    // For each column, a label is inset 1 mm on each side and a vertical line is drawn at the
    // column's left edge. The line is as tall as the 5 mm band.
    for (const Kolumna &k : kKolumny) {
        m_kolumny << Etykieta(RpBand1, k.lewa + 1, 0.5, k.szerokosc - 2, QString(), 9);
        auto *linia = new TRpShape(RpBand1);
        linia->Shape = rpsVertLine;
        linia->Size()->SetLeft(k.lewa);
        linia->Size()->SetTop(0);
        linia->Size()->SetWidth(0.5);
        linia->Size()->SetHeight(5);
    }
    // The captions are read from the dataset's current row when the band prints. If no source is
    // set, tekstPola gets a null dataset and every label is blank, apart from the single space in
    // the name column.
    RpBand1->OnBeforePrint = [this](TRpCustomBand *, bool &) {
        for (int i = 0; i < m_kolumny.size(); ++i)
            m_kolumny[i]->SetCaption(kKolumny[i].pole ? tekstPola(m_osoby, kKolumny[i].pole)
                                                      : nazwiskoImie(m_osoby));
    };
}

void TfrmRpDaneABI::UstawZrodlo(RpDataSet *osoby)
{
    // The pointer for the band's captions and the report's dataset are always set together.
    // Passing nullptr detaches both.
    m_osoby = osoby;
    SetDataSet(osoby);
}

TfrmAbi::TfrmAbi(QWidget *parent)
    : QDialog(parent), ui(this, &frmAbi), m_model(new QStandardItemModel(this))
{
    ui->setupUi(this);
    // Index 1 preselects the employed persons. tytul() treats index 0 as all persons.
    ui->rgWybor->setItemIndex(1);
    setProperty("HelpContext", kKontekstPomocy);
    ui.pamietajUklad();
    m_model->setHorizontalHeaderLabels({"NEP", "PESEL", "NIP", "Nazwisko", "Imię", "Data 1*",
                                        "Użytkownik 1*", "Data 2*", "Użytkownik 2*"});
    ui->grDanOs->setModel(m_model);
    connect(ui->rgWybor, &RadioGroup::clicked, this, guarded([this] { rgWyborClick(); }));
    connect(ui->bDrukuj, &QPushButton::clicked, this, guarded([this] { Drukuj(1); }));
    connect(ui->bPodglad, &QPushButton::clicked, this, guarded([this] { Drukuj(2); }));
    connect(ui->bUstawienia, &QPushButton::clicked, this,
            guarded([this] { raport().PrinterSetup(); }));
    connect(ui->bZamknij, &QPushButton::clicked, this, [this] { done(2); });
}

// m_zapytania is declared after m_raport, so it is destroyed first. The report is detached here so
// that it does not keep m_osoby while the query goes.
TfrmAbi::~TfrmAbi()
{
    if (m_raport)
        m_raport->UstawZrodlo(nullptr);
}

TfrmRpDaneABI &TfrmAbi::raport()
{
    // The report is created on first use, which is the first rgWyborClick through Pokaz. The query
    // opener below needs it.
    if (!m_raport)
        m_raport = std::make_unique<TfrmRpDaneABI>();
    return *m_raport;
}

void TfrmAbi::zamknijListe()
{
    if (m_raport)
        m_raport->UstawZrodlo(nullptr);
    m_osoby = nullptr;
    // m_osoby is cleared before the query that produced it is released. After this, Drukuj reopens
    // the list before printing.
    m_zapytania.reset();
}

void TfrmAbi::closeEvent(QCloseEvent *event)
{
    // Closing the window releases the query and the report's source. The next Pokaz queries the
    // rows again.
    zamknijListe();
    QDialog::closeEvent(event);
}

void TfrmAbi::Pokaz()
{
    rgWyborClick();
    exec();
}

void TfrmAbi::rgWyborClick()
{
    zamknijListe();
    m_model->removeRows(0, m_model->rowCount());
    // With "all", only persons who have an OPracow row in a visible station are kept, and only
    // when the visibility condition is not empty. With "employed", the join keeps assignments that
    // started on or before :nowdata and have not ended by then. DISTINCT keeps one row for a
    // person with several such assignments.
    const bool wszystkie = ui->rgWybor->itemIndex() == 0;
    // A user who sees part of the structure gets the persons of his stations: all those once
    // assigned to one of them, or those assigned to one on the reference date. (The rows are
    // read here; an Id table of a long station list goes when they are.)
    const WarunekWidocznych widoczne(wszystkie ? QStringLiteral("P.IdStan") : QStringLiteral("OPracow.IdStan"));
    // The rows are ordered by the Polish sort key of the first 50 characters of Nazwisko, then by
    // IdOsoby, so that persons with the same surname keep a fixed order.
    const QString wgNazwisk = QStringLiteral(" ORDER BY ") + porzadekPolski({{QStringLiteral("Nazwisko"), 50}})
                              + QStringLiteral(", IdOsoby");
    const QString sql =
        wszystkie
            ? QStringLiteral("SELECT Nazwisko, Imie, IdOsoby, Pesel,  NIP, NEP, DATAINSERT, "
                             "UZYTKINSERT, DATAUPDATE, UZYTKUPDATE FROM ODanOs")
                  + (widoczne.tekst().isEmpty()
                         ? QString()
                         : QStringLiteral(" WHERE EXISTS (SELECT P.IdPrac FROM OPracow P WHERE P.IdPrac = "
                                          "ODanOs.IdOsoby")
                               + widoczne.tekst() + QStringLiteral(")"))
                  + wgNazwisk
            : QStringLiteral("SELECT DISTINCT Nazwisko, Imie, IdOsoby, Pesel,  NIP, NEP, "
                             "DATAINSERT, UZYTKINSERT, DATAUPDATE, UZYTKUPDATE FROM ODanOs, "
                             "OPracow WHERE ((ODanOs.IdOsoby=OPracow.IdPrac) AND "
                             "(OPracow.DataZatr <= :nowdata) AND  ((OPracow.DataZak IS NULL) OR "
                             "(OPracow.DataZak > :nowdata)))")
                  + widoczne.tekst() + wgNazwisk;
    auto zapytania = std::make_unique<ZapytaniaWydruku>(raport());
    RpSqlDataSet *osoby =
        zapytania->otworzTeraz(QStringLiteral("QRYOSOBY"), sql, [](const QString &parametr) {
            if (parametr.compare(QLatin1String("nowdata"), Qt::CaseInsensitive) != 0)
                return QVariant();
            return QVariant(QDateTime(brym::Sesja::dataOdniesienia(), QTime(0, 0)));
        });
    // On failure the model is already empty and m_osoby is null. The local query is released as
    // the exception leaves the method.
    if (!osoby)
        throw SqlFailure(zapytania->bladSql(), sql);
    for (osoby->first(); !osoby->eof(); osoby->next()) {
        QList<QStandardItem *> wiersz;
        // These nine fields give the nine columns, in the order of the header labels set in the
        // constructor.
        for (const char *pole : {"NEP", "PESEL", "NIP", "NAZWISKO", "IMIE", "DATAINSERT",
                                 "UZYTKINSERT", "DATAUPDATE", "UZYTKUPDATE"})
            wiersz << new QStandardItem(tekstPola(osoby, pole));
        m_model->appendRow(wiersz);
    }
    // The dataset is rewound after the copy, so the report starts at the first person.
    osoby->first();
    // The query is kept only after every row was read successfully.
    m_zapytania = std::move(zapytania);
    m_osoby = osoby;
    if (m_model->rowCount() > 0)
        ui->grDanOs->setCurrentIndex(m_model->index(0, 0));
}

QString TfrmAbi::tytul() const
{
    // Index 0 gives the "(wszystkich)" suffix. Any other index gives "(zatrudnionych)".
    return QStringLiteral("Raport z przetwarzania danych osobowych pracowników ")
           + (ui->rgWybor->itemIndex() == 0 ? QStringLiteral("(wszystkich)")
                                            : QStringLiteral("(zatrudnionych)"));
}

void TfrmAbi::Drukuj(int tryb)
{
    // After a close the list is gone, so it is reopened first.
    if (!m_osoby)
        rgWyborClick();
    TfrmRpDaneABI &r = raport();
    r.lTytul->SetCaption(tytul());
    r.UstawZrodlo(m_osoby);
    // The report walks its own copy of the rows: the list keeps its current row.
    const QModelIndex biezacy = ui->grDanOs->currentIndex();
    // The run shows its own message when it fails.
    WykonajWydruk(r, tryb, QString(), QStringLiteral("PrzetwDanOs"));
    // The report is detached after the run, and the list's selected row, saved before the run, is
    // restored.
    r.UstawZrodlo(nullptr);
    ui->grDanOs->setCurrentIndex(biezacy);
}
