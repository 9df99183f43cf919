#pragma once
// Main window of the module.

#include <QMainWindow>

class QLabel;

class TfrmStanowiska : public QMainWindow {
    Q_OBJECT
public:
    explicit TfrmStanowiska(QWidget *parent = nullptr);
    ~TfrmStanowiska() override;

    // The line naming the logged-in user and the database version.
    QString opis() const;

private:
    QLabel *m_opis;
};

extern TfrmStanowiska *frmStanowiska;
