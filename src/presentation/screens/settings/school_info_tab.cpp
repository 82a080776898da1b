/*
 * Shows the school's settings as labelled lines in a titled card, and gives a directeur a button
 * that opens the school form. The constructor puts both the lines and a fallback label in the
 * card, then calls refresh. Each refresh reads the settings and the signed-in user through the
 * watcher, whose callback is refresh itself, so which of the two shows and whether the button
 * exists follow those providers. edit reads the settings again at click time and hands a copy to a
 * new SchoolFormDialog.
 */
#include "presentation/screens/settings/school_info_tab.h"

#include "presentation/providers/account_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/screens/settings/info_lines.h"
#include "presentation/screens/settings/school_form_dialog.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/layout/titled_card.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav {
namespace {

// An absent value and an empty string both count as unset, so a website emptied to "" gets no line
// and an empty signature reads as not defined.
bool isSet(const std::optional<QString>& text) {
    return text && !text->isEmpty();
}

// The always-present lines come first and the website is inserted only when set, between Email and
// Directeur: with no website the list has 12 lines, with one it has 13.
QList<InfoLines::Line> linesOf(const SchoolConfigModel& config) {
    QList<InfoLines::Line> lines{
        {QStringLiteral("Nom"), config.name},
        {QStringLiteral("Type"),
         SchoolTypeExtension::icon(config.type) + QStringLiteral("  ") + SchoolTypeExtension::displayName(config.type)},
        {QStringLiteral("Matricule"), config.matricule},
        {QStringLiteral("Adresse"), config.address},
        {QStringLiteral("Ville"), config.city},
        {QStringLiteral("Téléphone"), config.phone},
        {QStringLiteral("Email"), config.email},
    };
    if (isSet(config.website)) lines.append({QStringLiteral("Site web"), *config.website});
    lines.append({QStringLiteral("Directeur"), config.director});
    lines.append({QStringLiteral("Année scolaire"), config.academicYear});
    lines.append({QStringLiteral("Devise"), config.currency});
    // Only whether a signature or seal is recorded is shown, never its value.
    lines.append({QStringLiteral("Signature"),
                  isSet(config.directorSignature) ? QStringLiteral("Définie") : QStringLiteral("Non définie")});
    lines.append(
        {QStringLiteral("Cachet"), isSet(config.seal) ? QStringLiteral("Défini") : QStringLiteral("Non défini")});
    return lines;
}

}  // namespace

SchoolInfoTab::SchoolInfoTab(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this, [this] { refresh(); }) {
    setObjectName(QStringLiteral("schoolInfoTab"));
    m_card = new TitledCard(QStringLiteral("Établissement"), this);
    m_card->setObjectName(QStringLiteral("schoolCard"));
    m_lines = new InfoLines;
    m_lines->setObjectName(QStringLiteral("schoolLines"));
    m_missing = new QLabel(QStringLiteral("Configuration introuvable"));
    m_missing->setObjectName(QStringLiteral("schoolMissing"));
    theme::setTextStyle(m_missing, theme::TextStyle::Muted);
    m_card->content()->addWidget(m_lines);
    m_card->content()->addWidget(m_missing);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_card);
    layout->addStretch(1);
    // The first refresh fills the lines and settles the edit button before the tab is shown.
    refresh();
}

void SchoolInfoTab::refresh() {
    const auto& config = m_watch.watch(schoolConfigProvider);
    const std::optional<UserModel>& user = m_watch.watch(currentUserProvider);
    // Settings count only in the data phase with a value present; loading, a failure or an empty
    // value all leave shown null, which hides the lines and shows the fallback label.
    const SchoolConfigModel* shown =
        config.display() == state::Phase::Data && config.value() ? &*config.value() : nullptr;
    m_lines->setVisible(shown != nullptr);
    m_missing->setVisible(shown == nullptr);
    if (shown) m_lines->setLines(linesOf(*shown));

    // Only a directeur changes the settings, and only settings that could be read.
    const bool canEdit = shown && user && user->role == UserRole::directeur;
    // The button is built once and kept across refreshes. When editing stops being allowed it is
    // taken off the card and the pointer cleared, so a later allowed refresh builds a new one.
    if (canEdit && !m_edit) {
        m_edit = new QPushButton(QStringLiteral("Modifier"));
        m_edit->setObjectName(QStringLiteral("editSchoolButton"));
        m_edit->setIcon(theme::icon(u"edit", theme::primary, 18));
        theme::setVariant(m_edit, theme::ButtonVariant::Outlined);
        connect(m_edit, &QPushButton::clicked, this, &SchoolInfoTab::edit);
        m_card->setTrailing(m_edit);
    } else if (!canEdit && m_edit) {
        m_card->setTrailing(nullptr);
        m_edit = nullptr;
    }
}

// Reads the provider afresh rather than trusting what is displayed, and does nothing if the
// settings are no longer available when the button is clicked.
void SchoolInfoTab::edit() {
    const auto& config = m_container.read(schoolConfigProvider);
    if (!config.isData() || !config.value()) return;
    auto* dialog = new SchoolFormDialog(m_container, *config.value(), this);
    // The settings' command refreshes what reads them as it saves.
    dialog->openFor(this, {});
}

}  // namespace tav

#include "moc_school_info_tab.cpp"
