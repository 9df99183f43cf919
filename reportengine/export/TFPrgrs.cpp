/*
 * Builds the export progress window as an application-modal dialog with a progress bar above a
 * label; both are public members that the caller updates during the export.
 */
#include "reportengine/export/TFPrgrs.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

TFPrgrs::TFPrgrs(QWidget *parent) : QWidget(parent, Qt::Dialog)
{
    setObjectName(QStringLiteral("FPrgrs"));
    setWindowModality(Qt::ApplicationModal);
    auto *layout = new QVBoxLayout(this);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    Label = new QLabel(this);
    Label->setObjectName(QStringLiteral("Label"));
    layout->addWidget(ProgressBar);
    layout->addWidget(Label);
    resize(320, 80);
}
