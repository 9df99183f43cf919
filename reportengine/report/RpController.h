#pragma once
// The controller of a report or sub-detail: the dataset it walks and the bands it prints
// around each record. This holds what a report form sets up; the report run fills the
// per-run lists and walks the data.

#include "reportengine/data/RpDataSet.h"

#include <QList>
#include <QPointer>
#include <functional>

class TCustomRpReport;
class TRpCustomBand;
class TRpGroup;

class TRpController : public QObject {
    Q_OBJECT
public:
    explicit TRpController(QObject *parent = nullptr) : QObject(parent) {}

    // The report the controller prints on.
    TCustomRpReport *Report = nullptr;
    brym::RpDataSet *DataSet = nullptr;
    // Asked for more data when no dataset is set (sender = the controller's parent).
    std::function<void(QObject *sender, bool &moreData)> OnNeedData;
    bool PrintIfEmpty = true;
    bool PrintBefore = false;
    QPointer<TRpCustomBand> HeaderBand;
    QPointer<TRpCustomBand> DetailBand;
    QPointer<TRpCustomBand> FooterBand;

    // Built for each run: sub-detail controllers printed before and after the detail
    // band, and the groups.
    QList<TRpController *> BeforeList;
    QList<TRpController *> AfterList;
    QList<TRpGroup *> Groups;
    // Records printed so far, counted from 1.
    int DetailCount = 0;
    // The dataset's parameters are taken from the report environment.
    bool ParamsFromEnvironment = false;
    // Printables told about each record (operation 0) and other events.
    QList<QObject *> Clients;

    // Run: fills the before, after and group lists from the bands whose master is this
    // controller's parent, recursively for the sub-details found.
    void BuildTree(const QList<TRpCustomBand *> &bands);
    // Empties the client lists and prepares the group evaluators over the run's datasets.
    void PrepareRun(const brym::RpDataSetList *dataSets);
    void UnprepareRun();
    // Walks the data and prints the bands around each record.
    void Execute();
    // After a new column or page: prints again the headers of the groups that ask for it.
    void ReprintHeaders();
    // Tells the clients about a record (operation 0) or another event.
    void NotifyClients(int operation);

private:
    // Binds the environment entries named like the dataset's parameters and runs its
    // query again; throws when an entry fails or the query does.
    void reopenWithEnvironment();
    bool checkGroups();
    void printOnce();
    // The report's column header under the title on page 1.
    void printFirstColumnHeader();
    void printHeader(TRpGroup *group);
    void printFooter(TRpGroup *group);
};
