#include "core/TfrmSort.h"

TfrmSort *frmSort = nullptr;

TfrmSort::TfrmSort(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSort"));
}

TfrmSort::~TfrmSort()
{
    if (frmSort == this)
        frmSort = nullptr;
}

OpcjeModulu &TfrmSort::opcje()
{
    static OpcjeModulu options;
    return options;
}
