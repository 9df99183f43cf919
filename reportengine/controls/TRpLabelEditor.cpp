/*
 * Edits a report label in a modal form: its caption, whole-number width and height, the AutoSize,
 * Stretch and Transparent switches, and its font. The editor's Edit builds the form, and Prepare
 * copies the label into the widgets and its font into m_font. FontBtnClick changes only m_font.
 * OKBtnClick checks both sizes before it writes anything back into the label, then accepts. The
 * remaining editor methods read or set a label's colour, font and caption directly.
 */
#include "reportengine/controls/TRpLabelEditor.h"

#include "platform/Messages.h"
#include "reportengine/controls/RpLabel.h"
#include "reportengine/base/RpMessages.h"

#include <QCheckBox>
#include <QFontDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <cmath>

namespace {

// The mask lets only digits be typed, at most four, so no sign can be entered and the value stays
// within 0 to 9999.
QLineEdit *sizeEdit(QWidget *parent, const char *name)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setInputMask(QStringLiteral("9999"));
    edit->setMaxLength(4);
    return edit;
}

// The number typed into edit; false when it is not one.
bool sizeOf(const QLineEdit *edit, int &value)
{
    bool ok = false;
    // Trimming drops blanks left by the mask, so "120 " gives 120; an empty field fails toInt and
    // returns false.
    value = edit->text().trimmed().toInt(&ok);
    return ok;
}

} // namespace

TRpLabelEditorForm::TRpLabelEditorForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TRpLabelEditorForm"));
    setWindowTitle(QStringLiteral("Text Settings"));
    Properties = new QGroupBox(QStringLiteral("Properties"), this);
    Properties->setObjectName(QStringLiteral("Properties"));
    Value = new QLineEdit(Properties);
    Value->setObjectName(QStringLiteral("Value"));
    Width = sizeEdit(Properties, "Width");
    Height = sizeEdit(Properties, "Height");
    AutoSize = new QCheckBox(QStringLiteral("AutoSize"), Properties);
    AutoSize->setObjectName(QStringLiteral("AutoSize"));
    Stretch = new QCheckBox(QStringLiteral("Stretch"), Properties);
    Stretch->setObjectName(QStringLiteral("Stretch"));
    Transparent = new QCheckBox(QStringLiteral("Transparent"), Properties);
    Transparent->setObjectName(QStringLiteral("Transparent"));
    auto *form = new QFormLayout(Properties);
    form->addRow(QStringLiteral("Value"), Value);
    form->addRow(QStringLiteral("Width"), Width);
    form->addRow(QStringLiteral("Height"), Height);
    form->addRow(AutoSize);
    form->addRow(Stretch);
    form->addRow(Transparent);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setObjectName(QStringLiteral("OKBtn"));
    // Enter in any field presses OK, which runs the checks in OKBtnClick rather than closing
    // outright.
    OKBtn->setDefault(true);
    Button4 = new QPushButton(brym::RpText(65027), this);
    Button4->setObjectName(QStringLiteral("Button4"));
    FontBtn = new QPushButton(QStringLiteral("Font..."), this);
    FontBtn->setObjectName(QStringLiteral("FontBtn"));
    FontDialog = new QFontDialog(this);
    FontDialog->setObjectName(QStringLiteral("FontDialog"));
    FontDialog->setOption(QFontDialog::DontUseNativeDialog);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(FontBtn);
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(Button4);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Properties);
    layout->addLayout(buttons);
    // OK goes through OKBtnClick, which can refuse to close; Button4 rejects at once and writes
    // nothing back.
    connect(OKBtn, &QPushButton::clicked, this, &TRpLabelEditorForm::OKBtnClick);
    connect(Button4, &QPushButton::clicked, this, &QDialog::reject);
    connect(FontBtn, &QPushButton::clicked, this, &TRpLabelEditorForm::FontBtnClick);
}

void TRpLabelEditorForm::FontBtnClick()
{
    // The dialog opens on the font held in m_font, so a second choice starts from the first; a
    // cancelled dialog leaves m_font as it was.
    QFont current(m_font.family);
    current.setPointSizeF(m_font.size);
    current.setBold(m_font.bold);
    current.setItalic(m_font.italic);
    current.setUnderline(m_font.underline);
    current.setStrikeOut(m_font.strikeOut);
    FontDialog->setCurrentFont(current);
    if (FontDialog->exec() != QDialog::Accepted)
        return;
    // The dialog chooses the face; the colour and the angle stay the label's.
    const QFont chosen = FontDialog->selectedFont();
    m_font.family = chosen.family();
    // A pixel-sized font reports a point size of -1, so the previous size is kept rather than
    // stored as negative.
    if (chosen.pointSizeF() > 0)
        m_font.size = chosen.pointSizeF();
    m_font.bold = chosen.bold();
    m_font.italic = chosen.italic();
    m_font.underline = chosen.underline();
    m_font.strikeOut = chosen.strikeOut();
}

void TRpLabelEditorForm::Prepare(TRpCustomLabel *label)
{
    // m_label is a QPointer, so if the label is destroyed while the form is open it becomes null
    // and OK writes nothing.
    m_label = label;
    m_font = label->Font;
    Value->setText(label->Caption());
    // Sizes are rounded to whole numbers for the four-digit fields; 12.5 shows as 13 and 12.4 as
    // 12.
    Width->setText(QString::number(std::lround(label->Size()->Width())));
    Height->setText(QString::number(std::lround(label->Size()->Height())));
    AutoSize->setChecked(label->AutoSize);
    Stretch->setChecked(label->AutoStretch);
    Transparent->setChecked(label->Transparent);
}

// Both sizes are parsed before anything is written, so a bad one leaves the label untouched. With
// Width "80" and Height empty, the message appears, Height takes the focus, and the label is
// unchanged.
void TRpLabelEditorForm::OKBtnClick()
{
    int width = 0, height = 0;
    for (QLineEdit *edit : {Width, Height}) {
        // The ternary picks the local that receives the number for the field being checked.
        if (!sizeOf(edit, edit == Width ? width : height)) {
            brym::Messages::error(brym::RpText(brym::SRpConversionError));
            edit->setFocus();
            return; // the form stays open with everything typed
        }
    }
    // Null when Prepare was never called or the label is gone; the form still closes with OK.
    if (m_label) {
        m_label->SetCaption(Value->text());
        m_label->Size()->SetWidth(width);
        m_label->Size()->SetHeight(height);
        m_label->AutoSize = AutoSize->isChecked();
        m_label->AutoStretch = Stretch->isChecked();
        m_label->Transparent = Transparent->isChecked();
        // The whole font is copied, so the colour and angle come back as the label had them,
        // because the font dialog never sets them.
        m_label->Font = m_font;
    }
    accept();
}

const QMetaObject *TRpLabelEditor::EditedClass() const
{
    return &TRpLabel::staticMetaObject;
}

// These accessors read and write the label's Color, Font and caption as given, with no checks of
// their own.
QColor TRpLabelEditor::Color(const TRpCustomLabel &label) const
{
    return label.Color;
}

TRpMetaFont TRpLabelEditor::Font(const TRpCustomLabel &label) const
{
    return label.Font;
}

QString TRpLabelEditor::Caption(const TRpCustomLabel &label) const
{
    return label.Caption();
}

void TRpLabelEditor::SetColor(TRpCustomLabel &label, const QColor &color) const
{
    label.Color = color;
}

void TRpLabelEditor::SetFont(TRpCustomLabel &label, const TRpMetaFont &font) const
{
    label.Font = font;
}

void TRpLabelEditor::SetCaption(TRpCustomLabel &label, const QString &caption) const
{
    label.SetCaption(caption);
}

bool TRpLabelEditor::Edit(TRpCustomLabel &label) const
{
    // The form has no parent and lives only for this call; Prepare must run before exec so OK has
    // a label to write to.
    TRpLabelEditorForm form;
    form.Prepare(&label);
    return form.exec() == QDialog::Accepted;
}
