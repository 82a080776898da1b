/*
 * Builds the table model for one portal role: two shared columns (holder, pupils or load), three
 * fixed ones about the code and three action buttons. Each column is a function answering one
 * display role for one holder, and the code columns ask HolderDetails when the cell is drawn, so
 * details are read only for rows on screen. The three action columns share one set of icons and a
 * canWrite function that decides whether any button appears.
 */
#include "presentation/screens/portal/holder_table.h"

#include "presentation/screens/portal/holder_details.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/lists/table_roles.h"

#include <memory>

namespace tav {
namespace {

using Cell = RecordTable<PortalHolder>::Cell;

QVariant holderCell(const PortalHolder& holder, int role) {
    // The holder column shows the name as a row title with the holder's detail line as subtitle.
    if (role == Qt::DisplayRole) return holder.name();
    if (role == Qt::FontRole) return theme::font(theme::TextStyle::RowTitle);
    if (role == table::SubtitleRole) return holder.detail();
    // A line too long for the column loses its relationship or speciality, never the phone at its end.
    if (role == table::KeepEndRole) return portal::kDetailSeparator;
    return {};
}

Cell linkCell(HolderDetails* details) {
    return [details](const PortalHolder& holder, int role) -> QVariant {
        const HolderDetails::Details& d = details->of(holder);
        if (holder.role == PortalRole::parent) {
            const QStringList lines = portal::childrenLines(d.children);
            // A guardian's pupils give one line each; a guardian with none shows a dash in the
            // hint colour.
            if (role == table::LinesRole && !lines.isEmpty()) return lines;
            // A line too long for the column loses the end of the first name, never the matricule.
            if (role == table::KeepEndRole) return portal::kMatriculeOpening;
            if (role == Qt::DisplayRole && lines.isEmpty()) return QStringLiteral("—");
            if (role == Qt::ForegroundRole && lines.isEmpty()) return theme::hint;
            return {};
        }
        // A teacher's cell shows the load's count as its text and the classes as its subtitle.
        const portal::LoadText load = portal::loadText(d.load);
        if (role == Qt::DisplayRole) return load.count;
        if (role == table::SubtitleRole) return load.classes;
        if (role == Qt::FontRole) return theme::font(theme::TextStyle::Detail);
        return {};
    };
}

Cell codeCell(HolderDetails* details) {
    return [details](const PortalHolder& holder, int role) -> QVariant {
        const auto& code = details->of(holder).code;
        // With a code the cell answers only the button role, so the chip is all that is drawn;
        // without one it shows a dash in the hint colour.
        if (code)
            return role == table::ButtonRole ? table::codeChip(code->code, QStringLiteral("Copier le code"))
                                             : QVariant();
        if (role == Qt::DisplayRole) return QStringLiteral("—");
        if (role == Qt::ForegroundRole) return theme::hint;
        return {};
    };
}

Cell validityCell(HolderDetails* details) {
    return [details](const PortalHolder& holder, int role) -> QVariant {
        const auto& code = details->of(holder).code;
        // A holder without a code has an empty validity cell.
        if (!code) return {};
        if (role == Qt::DisplayRole) return portal::validityText(*code);
        // A code that expires soon is shown in the warning colour, others muted.
        if (role == Qt::ForegroundRole) return portal::expiresSoon(*code) ? theme::warning : theme::muted;
        if (role == Qt::FontRole) return theme::font(theme::TextStyle::Detail);
        return {};
    };
}

Cell stateCell(HolderDetails* details) {
    return [details](const PortalHolder& holder, int role) -> QVariant {
        const auto& code = details->of(holder).code;
        if (!code || role != table::PillRole) return {};
        const QDateTime now = QDateTime::currentDateTime();
        // Revoked or expired codes are red; a valid code never used is sky; a valid code used at
        // least once is blue.
        const Pill::Tone tone = code->revoked || code->expired(now) ? Pill::Tone::Red
                                : !code->lastUsedAt                 ? Pill::Tone::Sky
                                                                    : Pill::Tone::Blue;
        return table::pill(code->statusLabel(now), tone);
    };
}

// The action icons, drawn once: cells are asked for them at every paint.
struct ActionIcons {
    QIcon issue = theme::icon(u"plus", Qt::black, 18);
    QIcon replace = theme::icon(u"refresh", Qt::black);
    QIcon sheet = theme::icon(u"printer-outline", Qt::black);
    QIcon whatsApp = theme::icon(u"chat", Qt::black, 18);
};

Cell actionCell(HolderColumn column, HolderDetails* details, std::function<bool()> canWrite,
                std::shared_ptr<const ActionIcons> icons) {
    return [column, details, canWrite, icons](const PortalHolder& holder, int role) -> QVariant {
        // Without write rights no action column answers anything, so the three columns are blank.
        if (role != table::ButtonRole || !canWrite()) return {};
        const auto& code = details->of(holder).code;
        switch (column) {
            case HolderColumn::Issue:
                // The same column issues a first code or replaces the current one, with the
                // matching icon and tooltip.
                return code ? table::button(icons->replace, QStringLiteral("Remplacer le code"))
                            : table::button(icons->issue, QStringLiteral("Générer un code"));
            case HolderColumn::Sheet:
                // The sheet button is drawn for every holder but enabled only when the holder has
                // a code.
                return table::button(icons->sheet, QStringLiteral("Imprimer la fiche"), code.has_value());
            case HolderColumn::WhatsApp: {
                auto cell = table::ButtonCell{icons->whatsApp, QStringLiteral("Envoyer par WhatsApp"),
                                              code.has_value() && !holder.phone.trimmed().isEmpty()};
                cell.colour = theme::warning;
                return QVariant::fromValue(cell);
            }
            default:
                return {};
        }
    };
}

}  // namespace

RecordTable<PortalHolder>* makeHolderTable(PortalRole role, HolderDetails* details, std::function<bool()> canWrite,
                                           QObject* parent) {
    const bool parents = role == PortalRole::parent;
    // Records are keyed by holder id.
    auto* model = new RecordTable<PortalHolder>([](const PortalHolder& h) { return h.id; }, parent);
    model->addColumn({.header = parents ? QStringLiteral("Tuteur") : QStringLiteral("Enseignant"), .share = 1},
                     holderCell);
    model->addColumn({.header = parents ? QStringLiteral("Enfants") : QStringLiteral("Charge"), .share = 1},
                     linkCell(details));
    // The fixed columns are as narrow as what they show (a code's chip, "365 jours", the pill "Jamais utilisé"),
    // so that at the smallest window the two shared ones hold a guardian's relationship and phone, and a pupil's
    // short first name and matricule, whole.
    model->addColumn({.header = QStringLiteral("Code"), .width = 140}, codeCell(details));
    model->addColumn({.header = QStringLiteral("Validité"), .width = 80}, validityCell(details));
    model->addColumn({.header = QStringLiteral("État"), .width = 130}, stateCell(details));
    // One icon set is shared by the three action columns and kept alive by their functions through
    // the shared pointer.
    const auto icons = std::make_shared<const ActionIcons>();
    const int widths[] = {44, 44, 48};
    const HolderColumn actions[] = {HolderColumn::Issue, HolderColumn::Sheet, HolderColumn::WhatsApp};
    // widths and actions pair by index: Issue 44, Sheet 44, WhatsApp 48 pixels, each centred with
    // no header.
    for (int i = 0; i < 3; ++i)
        model->addColumn({.header = QString(), .width = widths[i], .align = Qt::AlignCenter},
                         actionCell(actions[i], details, canWrite, icons));
    return model;
}

}  // namespace tav
