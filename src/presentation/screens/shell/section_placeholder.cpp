#include "presentation/screens/shell/section_placeholder.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tav {

SectionPlaceholder::SectionPlaceholder(const QString& label, QWidget* parent) : QWidget(parent), m_label(label) {
    setObjectName(QStringLiteral("sectionPlaceholder"));

    auto* sign = new QLabel(this);
    // Drawn at the widget's device pixel ratio so the 56 px sign stays sharp on high-density
    // screens.
    sign->setPixmap(theme::iconPixmap(u"construction", theme::hint, 56, devicePixelRatioF()));
    sign->setAlignment(Qt::AlignCenter);

    auto* title = new QLabel(label, this);
    title->setObjectName(QStringLiteral("sectionPlaceholderTitle"));
    // Plain text keeps a label with markup characters from being read as rich text.
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignCenter);
    theme::setTextStyle(title, theme::TextStyle::Title);

    auto* note = new QLabel(QStringLiteral("Module à venir"), this);
    note->setAlignment(Qt::AlignCenter);
    theme::setTextStyle(note, theme::TextStyle::Muted);

    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(sign);
    layout->addSpacing(16);
    layout->addWidget(title);
    layout->addSpacing(6);
    layout->addWidget(note);
    layout->addStretch();
}

}  // namespace tav

#include "moc_section_placeholder.cpp"
