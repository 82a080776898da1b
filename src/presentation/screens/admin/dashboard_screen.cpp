#include "presentation/screens/admin/dashboard_screen.h"

#include "presentation/providers/account_providers.h"
#include "presentation/providers/clock_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/dashboard_providers.h"
#include "presentation/providers/refresh_after_write.h"
#include "presentation/screens/admin/absences_card.h"
#include "presentation/screens/admin/dashboard_header.h"
#include "presentation/screens/admin/figure_cards.h"
#include "presentation/screens/admin/recent_cards.h"
#include "presentation/screens/admin/trend_card.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/messages/state_pane.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tav {
namespace {

constexpr int kColumnWidth = 1180;
constexpr int kMargin = 24;

QWidget* missingConfiguration(QObject* receiver, const std::function<void()>& reload) {
    auto* page = new QWidget;
    auto* text = new QLabel(QStringLiteral("Configuration non trouvée"));
    text->setObjectName(QStringLiteral("missingConfiguration"));
    theme::setTextStyle(text, theme::TextStyle::Heading);
    auto* button = new QPushButton(theme::icon(u"refresh", theme::surface, 16), QStringLiteral("Recharger"));
    button->setObjectName(QStringLiteral("reloadButton"));
    theme::setVariant(button, theme::ButtonVariant::Primary);
    QObject::connect(button, &QPushButton::clicked, receiver, reload);
    auto* layout = new QVBoxLayout(page);
    layout->addStretch(1);
    layout->addWidget(text, 0, Qt::AlignHCenter);
    layout->addSpacing(12);
    layout->addWidget(button, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return page;
}

// The roles that handle money see the month's receipts, the payroll, the chart and the latest payments.
bool moneyRole(const std::optional<UserModel>& user) {
    return user && (user->role == UserRole::directeur || user->role == UserRole::comptable);
}

}  // namespace

DashboardScreen::DashboardScreen(state::Container& container, QWidget* parent)
    : QWidget(parent),
      m_container(container),
      m_watch(container, this, [this] { refresh(); }),
      m_body(new StatePane(this)),
      m_scroll(new QScrollArea(m_body)),
      m_header(nullptr),
      m_figures(nullptr),
      m_absences(nullptr),
      m_enrolments(nullptr),
      m_paymentsSlot(nullptr) {
    setObjectName(QStringLiteral("dashboardScreen"));
    setAutoFillBackground(true);
    QPalette page = palette();
    page.setColor(QPalette::Window, theme::pageBackground);
    setPalette(page);
    // Built from the outside in, each widget made under its final parent: a finished card moved under
    // another parent is walked again, widget by widget, through the application's style sheet.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_body);
    m_body->setObjectName(QStringLiteral("dashboardBody"));
    m_scroll->setObjectName(QStringLiteral("dashboardScroll"));
    auto* centred = new QWidget;
    m_scroll->setWidget(centred);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The grey page shows through (no sheet of its own: it would style every card under it apart).
    m_scroll->viewport()->setAutoFillBackground(false);
    centred->setAutoFillBackground(false);
    m_body->setContent(m_scroll);

    auto* column = new QWidget(centred);
    column->setMaximumWidth(kColumnWidth);
    auto* centring = new QHBoxLayout(centred);
    centring->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    centring->addStretch(0);
    centring->addWidget(column, 1);
    centring->addStretch(0);

    m_header = new DashboardHeader(column);
    // The day's absences are read again each time the page opens (a new day, or a roll call recorded
    // meanwhile, shows on coming back): one short read by index, whatever the size of the school.
    container.notifier(absencesDayProvider).setState(container.read(clockProvider)().date());
    container.invalidate(todayAbsencesProvider);

    // The figures in the view of the signed-in role from the start: their grid then places its tiles once.
    m_figures = new FigureCards(container, moneyRole(m_watch.watch(currentUserProvider)), column);
    m_absences = new AbsencesCard(container, column);
    m_enrolments = new RecentEnrolmentsCard(container, column);
    m_paymentsSlot = new QWidget(column);
    auto* holder = new QVBoxLayout(m_paymentsSlot);
    holder->setContentsMargins(0, 0, 0, 0);

    auto* content = new QVBoxLayout(column);
    m_column = content;
    content->setContentsMargins(0, 0, 0, 0);
    content->setSpacing(20);
    content->addWidget(m_header);
    content->addWidget(m_figures);
    content->addWidget(m_absences);
    // Two equal halves: the latest payments, or empty space, beside the latest enrolments.
    auto* halves = new QHBoxLayout;
    halves->setContentsMargins(0, 0, 0, 0);
    halves->setSpacing(20);
    halves->addWidget(m_enrolments, 1, Qt::AlignTop);
    halves->addWidget(m_paymentsSlot, 1, Qt::AlignTop);
    QSizePolicy keep = m_paymentsSlot->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_paymentsSlot->setSizePolicy(keep);
    content->addLayout(halves);
    content->addStretch(1);
    refresh();
}

void DashboardScreen::setMoneyView(bool money) {
    m_money = money;
    m_figures->setMoneyView(money);
    if (money && !m_trend) {
        QWidget* column = m_column->parentWidget();
        m_trend = new TrendCard(m_container, column);
        m_payments = new RecentPaymentsCard(m_container, m_paymentsSlot);
        m_salaries = new RecentSalariesCard(m_container, column);
        // The chart under the figures, the salaries at the end (before the closing stretch).
        m_column->insertWidget(m_column->indexOf(m_absences), m_trend);
        m_paymentsSlot->layout()->addWidget(m_payments);
        m_column->insertWidget(m_column->count() - 1, m_salaries);
    } else if (!money && m_trend) {
        delete m_trend;
        delete m_payments;
        delete m_salaries;
        m_trend = nullptr;
        m_payments = nullptr;
        m_salaries = nullptr;
    }
    m_paymentsSlot->setVisible(money);
}

void DashboardScreen::refresh() {
    const bool money = moneyRole(m_watch.watch(currentUserProvider));
    if (money != m_money || (money && !m_trend)) setMoneyView(money);

    const auto& config = m_watch.watch(schoolConfigProvider);
    config.when([this] { m_body->showLoading(); },
                [this](const state::AsyncError& error) { m_body->showError(error.message()); },
                [this](const std::optional<SchoolConfigModel>& value) {
                    if (!value) {
                        // Made when first needed: a school is nearly always configured.
                        if (!m_missingShown) {
                            m_body->setEmpty(missingConfiguration(this, [this] { refresh::settings(m_container); }));
                            m_missingShown = true;
                        }
                        m_body->showEmpty();
                        return;
                    }
                    m_header->setConfig(*value);
                    m_body->showContent();
                });
}

}  // namespace tav

#include "moc_dashboard_screen.cpp"
