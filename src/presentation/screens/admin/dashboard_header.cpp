/*
 * Fills the dashboard's top strip from a school configuration: a painted badge, the school's name,
 * a one-line summary and a framed registration number. The constructor builds the children and
 * their layouts once. Each call to setConfig then pushes a new configuration into them and hides
 * the number's box when there is no number. Mark keeps the initials and colour it was last given
 * and paints from them.
 */
#include "presentation/screens/admin/dashboard_header.h"

#include "core/pdf/formatters.h"
#include "presentation/screens/setup/hex_color.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/labels/caption_value.h"
#include "presentation/widgets/labels/wrapping_label.h"
#include "presentation/widgets/layout/rounded_panel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tav {
namespace {

// The badge is square; setFixedSize holds it at this side whatever width the header layout offers.
constexpr int kMarkSide = 56;

// The framed box of the registration number.
RoundedPanel* framedBox() {
    auto* box = new RoundedPanel(theme::surface);
    box->setOutline(theme::border);
    return box;
}

}  // namespace

// Painted by hand rather than built from child widgets: a rounded square in the school colour,
// with the initials centred on it in the surface colour.
class DashboardHeader::Mark : public QWidget {
public:
    explicit Mark(QWidget* parent) : QWidget(parent) {
        setObjectName(QStringLiteral("schoolMark"));
        setFixedSize(kMarkSide, kMarkSide);
    }
    void set(const QString& initials, const QColor& colour) {
        m_initials = initials;
        m_colour = colour;
        // Schedules a repaint so the new initials and colour show at once rather than at the next
        // unrelated repaint.
        update();
    }
    QString initials() const { return m_initials; }
    QColor colour() const { return m_colour; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(m_colour);
        painter.drawRoundedRect(rect(), 14, 14);
        painter.setPen(theme::surface);
        painter.setFont(theme::font(theme::TextStyle::MarkInitials));
        painter.drawText(rect(), Qt::AlignCenter, m_initials);
    }

private:
    QString m_initials;
    // Primary colour until setConfig brings the school's own.
    QColor m_colour = theme::primary;
};

DashboardHeader::DashboardHeader(QWidget* parent)
    : QWidget(parent),
      m_mark(new Mark(this)),
      m_name(new WrappingLabel),
      m_line(new WrappingLabel),
      m_matriculeBox(framedBox()),
      m_matricule(new CaptionValue(QStringLiteral("Matricule établissement"))) {
    setObjectName(QStringLiteral("dashboardHeader"));
    m_name->setObjectName(QStringLiteral("schoolName"));
    m_line->setObjectName(QStringLiteral("schoolLine"));
    m_matriculeBox->setObjectName(QStringLiteral("matriculeBox"));
    // Plain text, so a name holding markup-like characters shows exactly as typed.
    m_name->setTextFormat(Qt::PlainText);
    m_line->setTextFormat(Qt::PlainText);
    m_name->setFont(theme::font(theme::TextStyle::SchoolName));
    theme::setTextStyle(m_line, theme::TextStyle::Muted);
    QPalette ink = m_name->palette();
    ink.setColor(QPalette::WindowText, theme::ink);
    m_name->setPalette(ink);
    m_matricule->setValueStyle(theme::TextStyle::Figure);
    auto* box = new QVBoxLayout(m_matriculeBox);
    box->setContentsMargins(14, 10, 14, 10);
    box->addWidget(m_matricule);

    auto* titles = new QVBoxLayout;
    titles->setContentsMargins(0, 0, 0, 0);
    titles->setSpacing(4);
    titles->addWidget(m_name);
    titles->addWidget(m_line);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    // The badge and the box keep their own sizes; the titles, with stretch 1, take all the width
    // left between them.
    layout->addWidget(m_mark, 0, Qt::AlignVCenter);
    layout->addLayout(titles, 1);
    layout->addWidget(m_matriculeBox, 0, Qt::AlignVCenter);
}

QString DashboardHeader::schoolLine(const SchoolConfigModel& config) {
    // Icon, two spaces, display name, "  ·  Année " and the year, then "  ·  " and the city.
    return SchoolTypeExtension::icon(config.type) + QStringLiteral("  ") +
           SchoolTypeExtension::displayName(config.type) + QStringLiteral("  ·  Année ") + config.academicYear +
           QStringLiteral("  ·  ") + config.city;
}

void DashboardHeader::setConfig(const SchoolConfigModel& config) {
    m_mark->set(Formatters::initiales(config.name), hexToColor(config.logo));
    m_name->setText(config.name);
    m_line->setText(schoolLine(config));
    m_matricule->setValue(config.matricule);
    // Hiding the box frees its width for the titles column.
    m_matriculeBox->setVisible(!config.matricule.isEmpty());
}

QString DashboardHeader::initials() const {
    return m_mark->initials();
}

QColor DashboardHeader::colour() const {
    return m_mark->colour();
}

}  // namespace tav

#include "moc_dashboard_header.cpp"
