/*
 * Builds the three widgets of the publication screen: a progress view whose spinner and step text
 * give way to an error line, a summary view with six counts read from a PublicationPayload, and a
 * result view for a PublicationResult. The summary's count rows are built once from kCountLines
 * and found again by their object names each time setContent runs, so that table ties construction
 * to update. Labels come from textLabel as plain, word-wrapped text, and setColour recolours them
 * through their palette.
 */
#include "presentation/screens/portal/publication_views.h"

#include "core/app_settings.h"
#include "presentation/screens/portal/last_publication.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/messages/info_strip.h"
#include "presentation/widgets/messages/spinner.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace tav {
namespace {

// Plain text keeps a pupil's name or a server message from being read as rich text; callers that
// want a single line, such as the count values, turn word wrap off again afterwards.
QLabel* textLabel(const QString& text, theme::TextStyle style, const QString& name, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    theme::setTextStyle(label, style);
    return label;
}

// Works on a copy of the palette and sets it back, so only the text colour changes and the label's
// other roles stay as the style gave them.
void setColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// One summary row: the object name its row widget gets, its icon, its French label, and a pointer
// to the payload member whose size is the count shown.
struct CountLine {
    const char* name;
    QStringView icon;
    QString label;
    const PublicationRows PublicationPayload::*rows;
};

// The order here is the order of the rows on screen; each name is what setContent searches for, so
// a name changed here changes both ends at once.
const CountLine kCountLines[] = {
    {"count_eleves", u"pupils", QStringLiteral("Élèves"), &PublicationPayload::eleves},
    {"count_notes", u"marks", QStringLiteral("Moyennes par matière"), &PublicationPayload::notes},
    {"count_bulletins", u"report-card", QStringLiteral("Bulletins"), &PublicationPayload::bulletins},
    {"count_absences", u"attendance", QStringLiteral("Absences et retards"), &PublicationPayload::absences},
    {"count_soldes", u"payments", QStringLiteral("Situations financières"), &PublicationPayload::soldes},
    {"count_comptes", u"globe", QStringLiteral("Comptes d'accès"), &PublicationPayload::comptes},
};

}  // namespace

PublicationProgressView::PublicationProgressView(QWidget* parent)
    : QWidget(parent),
      m_spinner(new Spinner(32, this)),
      m_step(textLabel(QString(), theme::TextStyle::Muted, QStringLiteral("publicationStep"), this)),
      m_error(textLabel(QString(), theme::TextStyle::Body, QStringLiteral("publicationError"), this)) {
    // The error label starts hidden; only setError shows it, and the stretches above and below
    // keep the spinner, step and error centred vertically.
    setObjectName(QStringLiteral("publicationProgress"));
    m_step->setAlignment(Qt::AlignHCenter);
    m_error->setAlignment(Qt::AlignHCenter);
    setColour(m_error, theme::error);
    m_error->hide();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 24, 0, 24);
    layout->setSpacing(14);
    layout->addStretch(1);
    layout->addWidget(m_spinner, 0, Qt::AlignHCenter);
    layout->addWidget(m_step);
    layout->addWidget(m_error);
    layout->addStretch(1);
}

void PublicationProgressView::setStep(const QString& text) {
    m_step->setText(text);
}

void PublicationProgressView::setError(const QString& message) {
    // The spinner and step text go away, leaving the error alone in the centre; nothing in this
    // class shows them again.
    m_spinner->hide();
    m_step->hide();
    m_error->setText(QStringLiteral("Erreur : ") + message);
    m_error->show();
}

PublicationSummaryView::PublicationSummaryView(QWidget* parent)
    : QWidget(parent),
      m_last(textLabel(QString(), theme::TextStyle::Muted, QStringLiteral("lastPublication"), this)),
      m_lines(new QWidget(this)),
      m_offline(new InfoStrip(InfoStrip::Tone::Warning,
                              QStringLiteral("Aucune connexion Internet. Réessayez une fois l'ordinateur connecté."),
                              this)) {
    // Each row below is a widget named after its CountLine, holding the icon, the label taking the
    // spare width and a right-aligned "countValue" that starts at "0".
    setObjectName(QStringLiteral("publicationSummary"));
    auto* lines = new QVBoxLayout(m_lines);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(10);
    for (const CountLine& line : kCountLines) {
        auto* row = new QWidget(m_lines);
        row->setObjectName(QString::fromLatin1(line.name));
        auto* rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        rowLayout->setSpacing(12);
        auto* icon = new QLabel(row);
        icon->setPixmap(theme::iconPixmap(line.icon, theme::primary, 20, devicePixelRatioF()));
        auto* label = textLabel(line.label, theme::TextStyle::Body, QStringLiteral("countLabel"), row);
        auto* value = textLabel(QStringLiteral("0"), theme::TextStyle::Body, QStringLiteral("countValue"), row);
        value->setWordWrap(false);
        value->setFont(theme::font(theme::TextStyle::Figure));
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        rowLayout->addWidget(icon);
        rowLayout->addWidget(label, 1);
        rowLayout->addWidget(value);
        lines->addWidget(row);
    }

    // The sentence says what really leaves: staff names and phones go with the accounts and assignments.
    auto* info = new InfoStrip(InfoStrip::Tone::Neutral,
                               QStringLiteral("Cet envoi remplace la publication précédente. Aucune donnée de "
                                              "salaire ni de dépense n'est transmise."),
                               this);
    info->setObjectName(QStringLiteral("publicationInfo"));
    m_offline->setObjectName(QStringLiteral("offlineStrip"));
    // Its coming and going moves nothing: its room stays.
    QSizePolicy keep = m_offline->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_offline->setSizePolicy(keep);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(m_last);
    layout->addWidget(m_lines);
    layout->addWidget(info);
    layout->addWidget(m_offline);
    layout->addStretch(1);
}

void PublicationSummaryView::setContent(const std::optional<QDateTime>& last, const PublicationPayload& payload,
                                        const QDateTime& now) {
    // With no last publication the line is emptied and hidden, so the counts move up to the top.
    m_last->setText(last ? QStringLiteral("Dernière publication : ") + LastPublication::quand(*last, now) : QString());
    m_last->setVisible(last.has_value());
    for (const CountLine& line : kCountLines) {
        // Finds the row by the name the constructor gave it, then its value label inside it.
        auto* value = m_lines->findChild<QWidget*>(QString::fromLatin1(line.name))->findChild<QLabel*>("countValue");
        const size_t count = (payload.*line.rows).size();
        value->setText(QString::number(count));
        // An empty count stands out in the hint colour: a payload without any soldes shows "0" in
        // hint, while 12 pupils show "12" in ink.
        setColour(value, count == 0 ? theme::hint : theme::ink);
    }
}

void PublicationSummaryView::setOnline(bool online) {
    // Shown only while offline; its room is kept while hidden, so toggling it never moves the rows
    // above.
    m_offline->setVisible(!online);
}

PublicationResultView::PublicationResultView(QWidget* parent)
    : QWidget(parent),
      m_icon(new QLabel(this)),
      m_title(textLabel(QString(), theme::TextStyle::Title, QStringLiteral("resultTitle"), this)),
      m_message(textLabel(QString(), theme::TextStyle::Body, QStringLiteral("resultMessage"), this)),
      m_box(new QWidget(this)),
      m_counts(textLabel(QString(), theme::TextStyle::Body, QStringLiteral("resultCounts"), m_box)),
      m_portal(textLabel(QString(), theme::TextStyle::Body, QStringLiteral("resultPortal"), m_box)) {
    setObjectName(QStringLiteral("publicationResult"));
    m_title->setAlignment(Qt::AlignHCenter);
    m_message->setAlignment(Qt::AlignHCenter);
    // The message can be selected so a failure's text can be copied.
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_box->setObjectName(QStringLiteral("resultBox"));
    // A plain QWidget paints its style-sheet background only with this attribute; the "#resultBox"
    // selector keeps the rounded background off the labels inside.
    m_box->setAttribute(Qt::WA_StyledBackground);
    m_box->setStyleSheet(QStringLiteral("QWidget#resultBox { background: %1; border-radius: 8px; }")
                             .arg(theme::css(theme::primarySoft)));
    m_counts->setFont(theme::font(theme::TextStyle::RowTitle));
    setColour(m_counts, theme::primary);
    auto* boxLayout = new QVBoxLayout(m_box);
    boxLayout->setContentsMargins(14, 12, 14, 12);
    boxLayout->setSpacing(6);
    boxLayout->addWidget(m_counts);
    boxLayout->addWidget(m_portal);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(m_icon, 0, Qt::AlignHCenter);
    layout->addWidget(m_title);
    layout->addWidget(m_message);
    layout->addSpacing(6);
    layout->addWidget(m_box);
    layout->addStretch(1);
}

void PublicationResultView::setResult(const PublicationResult& result) {
    // One colour drives both the icon and the title: primary for success, error otherwise.
    const QColor colour = result.success ? theme::primary : theme::error;
    m_icon->setPixmap(theme::iconPixmap(result.success ? u"check" : u"error", colour, 40, devicePixelRatioF()));
    m_title->setText(result.success ? QStringLiteral("Publication réussie") : QStringLiteral("Publication impossible"));
    setColour(m_title, colour);
    m_message->setText(result.message);
    m_counts->setText(QStringLiteral("%1 élèves et %2 moyennes publiés").arg(result.pupilCount).arg(result.markCount));
    m_portal->setText(QStringLiteral("Parents et enseignants peuvent se connecter sur ") +
                      QString::fromLatin1(settings::kPortalAddress) + QStringLiteral(" avec leur code."));
    // The counts and the portal address only mean something after a success, so the box is hidden
    // on failure while its texts are still set.
    m_box->setVisible(result.success);
}

}  // namespace tav

#include "moc_publication_views.cpp"
