#include "presentation/screens/settings/scrolling_form_dialog.h"

#include "presentation/screens/settings/hairline.h"

#include <QFrame>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace tav {
ScrollingFormDialog::ScrollingFormDialog(QWidget* parent, const QString& title, const QString& submitLabel,
                                         QSize cardSize)
    : FormDialog(parent, title, submitLabel), m_cardSize(cardSize), m_scroll(new QScrollArea(card())) {
    auto* content = new QWidget;
    content->setObjectName(QStringLiteral("formContent"));
    m_form = new QVBoxLayout(content);
    // Room at the right for the scroll bar, so that it never covers a field.
    m_form->setContentsMargins(0, 0, 12, 0);
    m_form->setSpacing(14);
    m_scroll->setObjectName(QStringLiteral("formScroll"));
    m_scroll->setWidget(content);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet(QStringLiteral(
        "QScrollArea#formScroll, QScrollArea#formScroll > QWidget > QWidget#formContent { background: transparent; }"));
    body()->addWidget(settings::hairline(card()));
    body()->addWidget(m_scroll, 1);
    body()->addWidget(settings::hairline(card()));
}

void ScrollingFormDialog::showEvent(QShowEvent* event) {
    // As tall as the whole form when that fits, never beyond the given height (nor the window: the card keeps
    // within it).
    setCardSize(QSize(m_cardSize.width(), 0));
    QWidget* content = m_scroll->widget();
    const int contentWidth = m_cardSize.width() - 48;  // the card's padding
    const int contentHeight =
        content->hasHeightForWidth() ? content->heightForWidth(contentWidth) : content->sizeHint().height();
    // With room for a message of two more lines than its box keeps.
    const int whole = card()->sizeHint().height() - m_scroll->sizeHint().height() + contentHeight + 40;
    setCardSize(QSize(m_cardSize.width(), qMin(m_cardSize.height(), whole)));
    ModalDialog::showEvent(event);
    if (m_first) {
        // After the window's own first focus, which would select the whole text.
        QTimer::singleShot(0, m_first, [field = m_first] {
            field->setFocus(Qt::OtherFocusReason);
            field->deselect();
            field->end(false);
        });
    }
}

}  // namespace tav

#include "moc_scrolling_form_dialog.cpp"
