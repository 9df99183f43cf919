#pragma once
// Progress window of an export: a caption, a progress bar and a label, made for one export
// and freed after it.

#include <QWidget>

class QLabel;
class QProgressBar;

class TFPrgrs : public QWidget {
    Q_OBJECT
public:
    explicit TFPrgrs(QWidget *parent = nullptr);

    QProgressBar *ProgressBar = nullptr;
    QLabel *Label = nullptr;
};
