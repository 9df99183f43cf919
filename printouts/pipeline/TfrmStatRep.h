#pragma once
// The please-wait window shown while a report is counted: no caption bar, maroon, a
// blinking white label. One resident instance, frmStatRep.

#include "core/settings/FormaOkna.h"

#include <QDialog>
#include <QTimer>
#include <memory>

namespace Ui { class TfrmStatRep; }

class TfrmStatRep : public QDialog {
    Q_OBJECT
public:
    static constexpr int kKontekstPomocy = 7600;

    explicit TfrmStatRep(QWidget *parent = nullptr);
    ~TfrmStatRep() override;

    QTimer *BlinkTimer() { return &m_blinkTimer; }
    // How many times the window was shown (tests of the counting run).
    int pokazania() const { return m_pokazania; }

    void FormShow();
    void FormClose();
    void BlinkTimerTimer();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    brym::FormaOkna<TfrmStatRep, Ui::TfrmStatRep> m_ui;
    QTimer m_blinkTimer;
    int m_pokazania = 0;
};

extern TfrmStatRep *frmStatRep;
