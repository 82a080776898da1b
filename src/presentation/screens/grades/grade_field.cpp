#include "presentation/screens/grades/grade_field.h"

#include "presentation/screens/grades/mark_rules.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/inputs/decimal_validator.h"
#include "presentation/widgets/lists/widget_picture.h"

#include <QFocusEvent>
#include <QKeyEvent>

namespace tav {

GradeField::GradeField(QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("gradeField"));
    setAlignment(Qt::AlignCenter);
    setPlaceholderText(QStringLiteral("—"));
    setMaxLength(8);
    DecimalValidator::attach(this);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& typed) {
        if (!m_refused) return;
        // A mark that can be written, a blank, or the stored mark again: nothing is refused any more.
        if (MarkRules::read(typed).kind != MarkRules::Input::Kind::Refused || typed == MarkRules::format(m_value)) {
            m_refused.reset();
            theme::setInError(this, false);
        }
    });
}

void GradeField::markRefused() {
    m_refused = text();
    theme::setInError(this, true);
}

void GradeField::setValue(const std::optional<double>& score) {
    if (score == m_value) return;
    showSaved(score);
}

void GradeField::showSaved(const std::optional<double>& score) {
    m_value = score;
    m_refused.reset();
    theme::setInError(this, false);
    const QString shown = MarkRules::format(score);
    if (text() != shown) setText(shown);
}

bool GradeField::isDirty() const {
    const MarkRules::Input input = MarkRules::read(text());
    switch (input.kind) {
        case MarkRules::Input::Kind::Blank:
            return m_value.has_value();
        case MarkRules::Input::Kind::Mark:
            return !m_value || *m_value != input.score;
        case MarkRules::Input::Kind::Refused:
            break;
    }
    return true;
}

QSize GradeField::sizeHint() const {
    return {84, QLineEdit::sizeHint().height()};
}

void GradeField::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            emit submitted(text());
            // A mark refused or not written keeps the cell, selected, so that it can be typed again.
            if (isDirty()) {
                selectAll();
                return;
            }
            emit moveRequested(1);
            return;
        case Qt::Key_Down:
            emit moveRequested(1);
            return;
        case Qt::Key_Up:
            emit moveRequested(-1);
            return;
        case Qt::Key_Escape:
            // Typing undone: the stored mark back (a refused one's red goes with it). A field showing its stored
            // mark leaves Escape to what is around it (a message bar to close).
            if (text() != MarkRules::format(m_value)) {
                showSaved(m_value);
                selectAll();
                return;
            }
            QLineEdit::keyPressEvent(event);
            return;
        default:
            QLineEdit::keyPressEvent(event);
    }
}

void GradeField::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // A menu opening over the field is no end of typing; a text already refused is not asked twice.
    if (event->reason() == Qt::PopupFocusReason) return;
    if (isDirty() && m_refused != text()) emit submitted(text());
}

GradeFieldLook::GradeFieldLook(QWidget* parent) : m_field(new GradeField(parent)) {
    m_field->setObjectName(QStringLiteral("gradeFieldLook"));
    m_field->setFocusPolicy(Qt::NoFocus);
    m_field->hide();
}

QSize GradeFieldLook::size() const {
    // Asked once the field sits in the table, with the fonts it inherits there.
    if (!m_size.isValid()) m_size = m_field->sizeHint();
    return m_size;
}

QPixmap GradeFieldLook::picture(const QString& text) {
    const QSize shown = size();
    const QString key = QStringLiteral("tav-grade-field:%1:%2x%3@%4")
                            .arg(text)
                            .arg(shown.width())
                            .arg(shown.height())
                            .arg(m_field->devicePixelRatioF());
    // On the ground of the list's card, as the field is drawn over it.
    return widgetPicture(*m_field, key, shown, theme::surface, [&] { m_field->setText(text); });
}

}  // namespace tav

#include "moc_grade_field.cpp"
