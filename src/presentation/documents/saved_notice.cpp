/*
 * Shows a dark banner near the bottom of a window after a document is saved, with its text, an
 * Ouvrir button and a close button. show parents the notice on the screen's top-level window; the
 * notice deletes itself when closed, and an event filter on that window places it again on each
 * resize.
 */
#include "presentation/documents/saved_notice.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace tav {

SavedNotice* SavedNotice::show(QWidget* screen, const QString& text, const std::function<void()>& open) {
    // Without a screen no notice is made and the caller gets nullptr.
    if (!screen) return nullptr;
    auto* notice = new SavedNotice(screen->window(), text, open);
    // QFrame::show is named because the static show hides the inherited one.
    notice->QFrame::show();
    notice->raise();
    return notice;
}

SavedNotice::SavedNotice(QWidget* window, const QString& text, const std::function<void()>& open) : QFrame(window) {
    setObjectName(QStringLiteral("pdfSavedNotice"));
    setAttribute(Qt::WA_DeleteOnClose);
    setStyleSheet(
        QStringLiteral("#pdfSavedNotice { background: #1F2937; border-radius: 6px; }"
                       "#pdfSavedNotice QLabel { color: white; }"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(14, 8, 8, 8);
    auto* label = new QLabel(text, this);
    label->setObjectName(QStringLiteral("pdfSavedNoticeText"));
    layout->addWidget(label, 1);
    auto* openButton = new QPushButton(QStringLiteral("Ouvrir"), this);
    openButton->setObjectName(QStringLiteral("pdfSavedNoticeOpen"));
    layout->addWidget(openButton);
    auto* closeButton = new QToolButton(this);
    closeButton->setObjectName(QStringLiteral("pdfSavedNoticeClose"));
    closeButton->setText(QStringLiteral("×"));
    closeButton->setToolTip(QStringLiteral("Fermer"));
    layout->addWidget(closeButton);
    connect(openButton, &QPushButton::clicked, this, [this, open] {
        // The notice closes, and so is deleted later, before open runs; open was captured by
        // value.
        close();
        if (open) open();
    });
    connect(closeButton, &QToolButton::clicked, this, &QWidget::close);
    window->installEventFilter(this);
    place();
}

bool SavedNotice::eventFilter(QObject* watched, QEvent* event) {
    if (watched == parentWidget() && event->type() == QEvent::Resize) place();
    return QFrame::eventFilter(watched, event);
}

void SavedNotice::place() {
    const QWidget* window = parentWidget();
    // Width is the window's width less 32, kept between 200 and 560: an 800 px window gives 560, a
    // 400 px one 368.
    const int width = std::min(560, std::max(200, window->width() - 32));
    adjustSize();
    // Centred horizontally, its bottom 16 px above the window's bottom edge.
    setGeometry((window->width() - width) / 2, window->height() - sizeHint().height() - 16, width, sizeHint().height());
}

}  // namespace tav

#include "moc_saved_notice.cpp"
