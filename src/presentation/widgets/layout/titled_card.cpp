/*
 * Builds a card from an outer vertical layout that stacks a header row above a content column,
 * which callers fill through content(). The header holds the eliding title, then an optional
 * trailing widget. The card paints its own background through the theme. The title is hidden
 * whenever its text is empty, so an untitled card without a trailing item shows only its content.
 */
#include "presentation/widgets/layout/titled_card.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/labels/elided_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace tav {

TitledCard::TitledCard(const QString& title, QWidget* parent)
    : QWidget(parent), m_title(new ElidedLabel(this)), m_header(new QHBoxLayout), m_content(new QVBoxLayout) {
    setObjectName(QStringLiteral("titledCard"));
    m_title->setObjectName(QStringLiteral("titledCardTitle"));
    m_title->setText(title);
    // Only hidden, never shown here: showing a child early polishes it outside the page's styles, which
    // would later set its font back to the body text.
    if (title.isEmpty()) m_title->hide();
    m_title->setFont(theme::font(theme::TextStyle::Heading));
    m_title->setColour(theme::ink);
    m_header->setContentsMargins(0, 0, 0, 0);
    m_header->setSpacing(12);
    // Stretch 1 gives the title all the width the trailing item leaves, so the title is cut only
    // when both do not fit.
    m_header->addWidget(m_title, 1);
    m_content->setContentsMargins(0, 0, 0, 0);
    m_content->setSpacing(8);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 16, 20, 18);
    layout->setSpacing(14);
    layout->addLayout(m_header);
    layout->addLayout(m_content);
}

void TitledCard::setTitle(const QString& title) {
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
}

QString TitledCard::title() const {
    return m_title->text();
}

void TitledCard::setTrailing(QWidget* widget) {
    // Passing the widget already held returns early, so it is not deleted and then re-added.
    if (widget == m_trailing) return;
    delete m_trailing;
    m_trailing = widget;
    // A null widget leaves the old one deleted and the header holding only the title.
    if (widget) m_header->addWidget(widget, 0, Qt::AlignVCenter | Qt::AlignRight);
}

void TitledCard::paintEvent(QPaintEvent*) {
    theme::paintCard(this);
}

}  // namespace tav

#include "moc_titled_card.cpp"
