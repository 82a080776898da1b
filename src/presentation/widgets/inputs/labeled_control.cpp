/*
 * Stacks a caption, a control given by the caller and a hidden note in a zero-margin column, with
 * the caption as the control's buddy. Both labels show plain text, so markup in a name or note is
 * never interpreted. The fixed vertical policy keeps the block at its hinted height. setNote shows
 * the note only while it holds text.
 */
#include "presentation/widgets/inputs/labeled_control.h"

#include "presentation/theme/style_roles.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tav {

LabeledControl::LabeledControl(const QString& label, QWidget* control, QWidget* parent)
    : QWidget(parent), m_label(new QLabel(label, this)), m_control(control), m_note(new QLabel(this)) {
    setObjectName(QStringLiteral("labeledControl"));
    m_label->setObjectName(QStringLiteral("labeledControlLabel"));
    m_note->setObjectName(QStringLiteral("labeledControlNote"));
    m_label->setTextFormat(Qt::PlainText);
    m_note->setTextFormat(Qt::PlainText);
    m_note->setWordWrap(true);
    theme::setTextStyle(m_label, theme::TextStyle::FieldLabel);
    theme::setTextStyle(m_note, theme::TextStyle::Caption);
    m_note->hide();
    m_label->setBuddy(control);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    layout->addWidget(m_label);
    // Adding the control to this widget's layout reparents it here, so it is deleted with this
    // widget.
    layout->addWidget(control);
    layout->addWidget(m_note);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void LabeledControl::setLabel(const QString& label) {
    m_label->setText(label);
}

QString LabeledControl::label() const {
    return m_label->text();
}

void LabeledControl::setNote(const QString& note) {
    m_note->setText(note);
    m_note->setVisible(!note.isEmpty());
}

}  // namespace tav

#include "moc_labeled_control.cpp"
