/*
 * Declares the window that shows a message and counts progress through krok, with its designer
 * widgets held by FormaOkna.
 */
#pragma once
// Start-up information window: shown while the resident windows are created.

#include "core/settings/FormaOkna.h"

#include <QWidget>
#include <memory>

namespace Ui { class TInformForm; }

class TInformForm : public QWidget {
    Q_OBJECT
public:
    explicit TInformForm(QWidget *parent = nullptr);
    ~TInformForm() override;

    void UstawKomunikat(const QString &tekst);
    QString komunikat() const;
    void krok();
    int postep() const;
    int maksimum() const;
    void ustawMaksimum(int maksimum);
    // The window's HelpContext property, read by help requests of bkHelp buttons inside it.
    static constexpr int kKontekstPomocy = 1000;

private:
    brym::FormaOkna<TInformForm, Ui::TInformForm> ui;
};
