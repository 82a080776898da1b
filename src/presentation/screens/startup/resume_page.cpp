/*
 * Builds a centred column of spinner, title and count. A 200 ms timer then rereads the shared
 * Progress and rewrites the count. The page only reads the counters, which the worker writes.
 */
#include "presentation/screens/startup/resume_page.h"

#include "core/extensions/number_formatting.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/messages/spinner.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include <utility>

namespace tav {

namespace {

constexpr int kRefreshMs = 200;

}  // namespace

ResumePage::ResumePage(std::shared_ptr<const Progress> progress, QWidget* parent)
    : QWidget(parent), m_progress(std::move(progress)) {
    auto* title = new QLabel(ResumePage::title());
    title->setObjectName(QStringLiteral("resumeTitle"));
    theme::setTextStyle(title, theme::TextStyle::Title);
    m_count = new QLabel;
    m_count->setObjectName(QStringLiteral("resumeCount"));
    theme::setTextStyle(m_count, theme::TextStyle::Muted);

    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(16);
    layout->addStretch();
    layout->addWidget(new Spinner(40, this), 0, Qt::AlignCenter);
    layout->addWidget(title, 0, Qt::AlignCenter);
    layout->addWidget(m_count, 0, Qt::AlignCenter);
    layout->addStretch();

    m_timer = new QTimer(this);
    m_timer->setInterval(kRefreshMs);
    connect(m_timer, &QTimer::timeout, this, &ResumePage::showCount);
    m_timer->start();
    // This first call fills the count label right away instead of waiting for the first tick.
    showCount();
}

QString ResumePage::countText(int done, int total) {
    // total stays 0 until the worker reports, so the label stays empty until then. For example,
    // done 1 and total 3 give "1 image sur 3", while done 2 gives "images", since 0 and 1 take the
    // singular.
    if (total <= 0) return QString();
    return QStringLiteral("%1 %2 sur %3")
        .arg(NumberFormatting::toFormattedString(done), done < 2 ? QStringLiteral("image") : QStringLiteral("images"),
             NumberFormatting::toFormattedString(total));
}

void ResumePage::showCount() {
    // Each atomic is loaded separately, so one reading may pair done and total from different
    // updates.
    m_count->setText(countText(m_progress->done.load(), m_progress->total.load()));
}

}  // namespace tav

#include "moc_resume_page.cpp"
