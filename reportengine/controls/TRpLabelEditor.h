#pragma once
// The run-time editor of a report label: its text, size and switches in a small form.

#include "reportengine/metafile/TRpMetafile.h"
#include "reportengine/report/RpPrintable.h"

#include <QDialog>
#include <QPointer>

class QCheckBox;
class QFontDialog;
class QGroupBox;
class QLineEdit;
class QPushButton;
class TRpCustomLabel;

class TRpLabelEditorForm : public QDialog {
    Q_OBJECT
public:
    explicit TRpLabelEditorForm(QWidget *parent = nullptr);

    // Shows label's caption, size in the report's units and switches.
    void Prepare(TRpCustomLabel *label);
    // Writes the form back into the label and closes with OK; a width or height that is not
    // a number keeps the form open with a message and changes nothing.
    void OKBtnClick();
    // Shows the font dialog on the label's font; the font chosen is written back with OK.
    void FontBtnClick();
    // The font the form writes back (the label's until another is chosen).
    const TRpMetaFont &ChosenFont() const { return m_font; }

    QGroupBox *Properties;
    QLineEdit *Value;
    QLineEdit *Width;
    QLineEdit *Height;
    QCheckBox *AutoSize;
    QCheckBox *Stretch;
    QCheckBox *Transparent;
    QPushButton *OKBtn;
    QPushButton *Button4;
    QPushButton *FontBtn;
    QFontDialog *FontDialog;

private:
    QPointer<TRpCustomLabel> m_label;
    TRpMetaFont m_font;
};

class TRpLabelEditor : public TRpPrintableEditor {
    Q_OBJECT
public:
    explicit TRpLabelEditor(QObject *owner = nullptr) : TRpPrintableEditor(owner) {}

    const QMetaObject *EditedClass() const override;
    QString Name() const override { return QStringLiteral("RPLABEL"); }
    QString Description() const override { return QStringLiteral("Text Control"); }

    QColor Color(const TRpCustomLabel &label) const;
    TRpMetaFont Font(const TRpCustomLabel &label) const;
    QString Caption(const TRpCustomLabel &label) const;
    void SetColor(TRpCustomLabel &label, const QColor &color) const;
    void SetFont(TRpCustomLabel &label, const TRpMetaFont &font) const;
    void SetCaption(TRpCustomLabel &label, const QString &caption) const;
    // Shows the form for label modally; true when it was closed with OK.
    bool Edit(TRpCustomLabel &label) const;
};
