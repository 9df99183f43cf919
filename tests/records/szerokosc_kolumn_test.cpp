// No title of a list is cut: each column is at least as wide as its title drawn bold (the
// header draws the current column's title bold), in the windows whose columns are not sized
// by their contents, and the windows with the longest texts show them whole.

#include "OsobyFixture.h"

#include "core/widgets/DopasowanieKontrolek.h"
#include "platform/Messages.h"
#include "printouts/lists/TfrmWydrWykPrac.h"
#include "records/attachments/TfrmZalaczniki.h"
#include "ui_TfrmWydrWykPrac.h"
#include "ui_TfrmZalaczniki.h"
#include "support/SkladnikFormy.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>

using namespace brym;
using namespace brym::test;

namespace {

void tytulyCale(QTableView &widok)
{
    QFont pogrubiona = widok.horizontalHeader()->font();
    pogrubiona.setBold(true);
    for (int k = 0; k < widok.model()->columnCount(); ++k) {
        if (widok.horizontalHeader()->sectionResizeMode(k) == QHeaderView::Stretch)
            continue; // takes the room left over once shown
        const QString tytul = widok.model()->headerData(k, Qt::Horizontal).toString();
        EXPECT_GT(widok.columnWidth(k), QFontMetrics(pogrubiona).horizontalAdvance(tytul)) << tytul.toStdString();
    }
}

TEST(SzerokoscKolumn, AColumnIsWidenedToItsBoldTitleAndAWiderOneStays)
{
    ensureRecordsApplication();
    QStandardItemModel model(0, 2);
    model.setHorizontalHeaderLabels({QStringLiteral("Data wprowadzenia"), QStringLiteral("Nr")});
    QTableView widok;
    widok.setModel(&model);
    widok.setColumnWidth(0, 20);
    widok.setColumnWidth(1, 300);
    poszerzDoTytulu(widok, 0);
    poszerzDoTytulu(widok, 1);
    EXPECT_EQ(widok.columnWidth(0), szerokoscTytulu(widok, 0));
    EXPECT_EQ(widok.columnWidth(1), 300);
    tytulyCale(widok);
}

TEST(SzerokoscKolumn, TheListsTitlesAndTheLongestTextsAreWhole)
{
    ensureRecordsApplication();
    MessageRecorder wiadomosci; // no window here may ask anything
    {
        SCOPED_TRACE("TfrmZalaczniki");
        TfrmZalaczniki okno;
        tytulyCale(*SKLADNIK(&okno, TfrmZalaczniki, DBGrid1));
    }
    TfrmWydrWykPrac okno;
    okno.show();
    SKLADNIK(&okno, TfrmWydrWykPrac, cbZatrWieloStan)->setVisible(true);
    QCoreApplication::processEvents();
    QCheckBox *pole = SKLADNIK(&okno, TfrmWydrWykPrac, cbZatrWieloStan);
    EXPECT_GE(pole->width(), pole->sizeHint().width()) << "the check box's text fits";
    EXPECT_LE(pole->mapTo(&okno, QPoint(pole->sizeHint().width(), 0)).x(), okno.width());
    EXPECT_TRUE(wiadomosci.texts().isEmpty());
}

} // namespace
