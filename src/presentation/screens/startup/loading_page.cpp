/*
 * Places a Spinner of size 40 between two stretches, which centre it vertically. The alignment
 * flag centres it horizontally.
 */
#include "presentation/screens/startup/loading_page.h"

#include "presentation/widgets/messages/spinner.h"

#include <QVBoxLayout>

namespace tav {

LoadingPage::LoadingPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(new Spinner(40, this), 0, Qt::AlignCenter);
    layout->addStretch();
}

}  // namespace tav

#include "moc_loading_page.cpp"
