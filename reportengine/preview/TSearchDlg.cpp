/*
 * Builds the find dialog: a prompt label bound to the text field, a match-case box, and a search
 * button beside a cancel button in a grid. Each button stores in m_cancelled whether the search
 * was cancelled before it closes the dialog, so a caller reads Cancelled, SearchText and MatchCase
 * once exec returns. Closing it any other way leaves m_cancelled as it was, which is true on a new
 * dialog.
 */
#include "reportengine/preview/TSearchDlg.h"

#include "reportengine/base/RpMessages.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TSearchDlg::TSearchDlg(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("TSearchDlg"));
    setWindowTitle(brym::RpText(64954));
    Label1 = new QLabel(brym::RpText(64947), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    // The buddy lets the label's mnemonic move focus into the text field.
    Label1->setBuddy(Edit1);
    CheckBox1 = new QCheckBox(brym::RpText(64952), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    SpeedButton2 = new QPushButton(brym::RpText(64953), this);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    // As the default button, search is pressed by Enter typed in the text field.
    SpeedButton2->setDefault(true);
    SpeedButton1 = new QPushButton(brym::RpText(65027), this);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    auto *layout = new QGridLayout(this);
    layout->addWidget(Label1, 0, 0, 1, 2);
    layout->addWidget(Edit1, 1, 0, 1, 2);
    layout->addWidget(CheckBox1, 2, 0, 1, 2);
    layout->addWidget(SpeedButton2, 3, 0);
    layout->addWidget(SpeedButton1, 3, 1);
    connect(SpeedButton1, &QPushButton::clicked, this, &TSearchDlg::SpeedButton1Click);
    connect(SpeedButton2, &QPushButton::clicked, this, &TSearchDlg::SpeedButton2Click);
}

QString TSearchDlg::SearchText() const
{
    return Edit1->text();
}

bool TSearchDlg::MatchCase() const
{
    return CheckBox1->isChecked();
}

void TSearchDlg::SpeedButton1Click()
{
    // Set before reject so Cancelled already reads true when exec returns.
    m_cancelled = true;
    reject();
}

void TSearchDlg::SpeedButton2Click()
{
    m_cancelled = false;
    accept();
}
