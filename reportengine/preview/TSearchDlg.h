#pragma once
// The find dialog of the standard preview: the text to look for and the match-case switch;
// Cancelled() tells which button closed it.

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TSearchDlg : public QDialog {
    Q_OBJECT
public:
    explicit TSearchDlg(QWidget *parent = nullptr);

    bool Cancelled() const { return m_cancelled; }
    QString SearchText() const;
    bool MatchCase() const;

    QLineEdit *Edit1;
    QLabel *Label1;
    QCheckBox *CheckBox1;
    QPushButton *SpeedButton1; // cancel
    QPushButton *SpeedButton2; // search

    void SpeedButton1Click();
    void SpeedButton2Click();

private:
    bool m_cancelled = true;
};
