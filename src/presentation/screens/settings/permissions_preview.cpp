/*
 * Shows a fixed table of five capabilities against four roles. kCapabilities is the one source for
 * both the static linesFor and the widget. The constructor builds one row per capability once, and
 * setRole only restyles those rows. linesFor's output, m_icons and m_texts all line up by index
 * with the table.
 */
#include "presentation/screens/settings/permissions_preview.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <array>

namespace tav {
namespace {

struct Capability {
    const char* text;
    // This is indexed by UserRoleX::index(role), so the order of the four flags has to follow that
    // index.
    std::array<bool, 4> roles;  // directeur, secretaire, comptable, enseignant
};

// The order here sets both the "permission_<n>" names and the order of linesFor.
constexpr std::array<Capability, 5> kCapabilities{{
    {"Encaisser des paiements", {true, true, true, false}},
    {"Inscrire des élèves", {true, true, false, false}},
    {"Saisir des notes", {true, false, false, true}},
    {"Gérer les utilisateurs", {true, false, false, false}},
    {"Modifier les paramètres", {true, false, false, false}},
}};

}  // namespace

QList<PermissionsPreview::Line> PermissionsPreview::linesFor(UserRole role) {
    QList<Line> lines;
    for (const Capability& capability : kCapabilities)
        lines.append({QString::fromUtf8(capability.text), capability.roles.at(size_t(UserRoleX::index(role)))});
    return lines;
}

PermissionsPreview::PermissionsPreview(UserRole role, QWidget* parent)
    : TintedPanel(theme::pageBackground, parent), m_role(role) {
    setObjectName(QStringLiteral("permissionsPreview"));
    QVBoxLayout* layout = content();
    m_title = new QLabel;
    m_title->setObjectName(QStringLiteral("permissionsTitle"));
    m_title->setFont(theme::font(theme::TextStyle::Emphasis));
    layout->addWidget(m_title);
    // The rows are made once. Later role changes only alter their icon, colour and property.
    for (size_t i = 0; i < kCapabilities.size(); ++i) {
        auto* icon = new QLabel;
        icon->setFixedSize(18, 18);
        auto* text = new QLabel(QString::fromUtf8(kCapabilities[i].text));
        text->setObjectName(QStringLiteral("permission_%1").arg(i));
        auto* row = new QHBoxLayout;
        row->setSpacing(10);
        row->addWidget(icon);
        row->addWidget(text, 1);
        layout->addLayout(row);
        m_icons.append(icon);
        m_texts.append(text);
    }
    // The constructor and later role changes both go through setRole, so the first drawing matches
    // any later one.
    setRole(role);
}

void PermissionsPreview::setRole(UserRole role) {
    m_role = role;
    m_title->setText(QStringLiteral("Autorisations du rôle ") + UserRoleX::displayName(role));
    const QList<Line> lines = linesFor(role);
    // lines has the same size and order as m_icons and m_texts, because all three come from
    // kCapabilities.
    for (int i = 0; i < lines.size(); ++i) {
        const bool has = lines[i].second;
        m_icons[i]->setPixmap(theme::iconPixmap(has ? u"tick-circle" : u"minus-circle",
                                                has ? theme::primary : theme::hint, 18, devicePixelRatioF()));
        QPalette palette = m_texts[i]->palette();
        palette.setColor(QPalette::WindowText, has ? theme::ink : theme::hint);
        m_texts[i]->setPalette(palette);
        // The dynamic property "allowed" carries the answer on the label itself, apart from its
        // colour.
        m_texts[i]->setProperty("allowed", has);
    }
}

QString PermissionsPreview::title() const {
    return m_title->text();
}

}  // namespace tav

#include "moc_permissions_preview.cpp"
