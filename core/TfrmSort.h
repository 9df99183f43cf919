#pragma once
// Options window of the module; also the holder of the module's options while the program runs.

#include <QDialog>

class TfrmSort : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSort(QWidget *parent = nullptr);
    ~TfrmSort() override;
};

extern TfrmSort *frmSort;
