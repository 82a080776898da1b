/*
 * A line edit with a placeholder hint and a leading 16-pixel search icon; a width of 0 or less
 * leaves the width to the layout.
 */
#include "presentation/widgets/inputs/search_field.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"

#include <QAction>

namespace tav {

SearchField::SearchField(const QString& hint, int width, QWidget* parent) : QLineEdit(parent) {
    setObjectName(QStringLiteral("searchField"));
    setPlaceholderText(hint);
    addAction(theme::icon(u"search", theme::hint, 16), QLineEdit::LeadingPosition);
    if (width > 0) setFixedWidth(width);
}

}  // namespace tav

#include "moc_search_field.cpp"
