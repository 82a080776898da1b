#include "presentation/screens/students/student_table.h"

#include "core/extensions/date_formatting.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/lists/table_roles.h"

#include <utility>

namespace tav {

namespace {

Pill::Tone statusTone(StudentStatus status) {
    switch (status) {
        case StudentStatus::inscrit:
            return Pill::Tone::Blue;
        case StudentStatus::parti:
            return Pill::Tone::Red;
        case StudentStatus::diplome:
            return Pill::Tone::Sky;
        case StudentStatus::suspendu:
            return Pill::Tone::Orange;
    }
    return Pill::Tone::Blue;
}

}  // namespace

StudentTable::StudentTable(QObject* parent)
    : RecordTable<const StudentListItem*>([](const StudentListItem* s) { return s->id; }, parent) {
    using Row = const StudentListItem*;
    addColumn({.header = QString(), .width = 44, .align = Qt::AlignCenter}, [](Row s, int role) -> QVariant {
        if (role != table::BadgeRole) return {};
        return table::badge(s->initials(), InitialsBadge::toneFor(s->gender == Gender::f));
    });
    const QFont nameFont = theme::font(theme::TextStyle::RowTitle);
    addColumn({.header = QStringLiteral("Élève"), .share = 3}, [nameFont](Row s, int role) -> QVariant {
        if (role == Qt::DisplayRole) return s->fullName();
        if (role == Qt::FontRole) return nameFont;
        if (role == table::SubtitleRole) {
            const QString line = birthLine(*s);
            return line.isEmpty() ? QVariant() : QVariant(line);
        }
        return {};
    });
    // What tells the pupils apart shows whole down to the smallest window: the matricule at its own width
    // ("ELV-2026-0042"), the name with most of what is left; a long class name is cut first, whole in its tooltip.
    addTextColumn({.header = QStringLiteral("Matricule"), .width = 128}, [](Row s) { return s->matricule; });
    addTextColumn({.header = QStringLiteral("Classe"), .share = 1}, [this](Row s) { return className(*s); });
    addTextColumn({.header = QStringLiteral("Sexe"), .width = 60}, [](Row s) { return GenderX::value(s->gender); });
    addTextColumn({.header = QStringLiteral("Âge"), .width = 70}, [](Row s) { return ageText(*s); });
    addColumn({.header = QStringLiteral("Statut"), .width = 110}, [](Row s, int role) -> QVariant {
        if (role != table::PillRole) return {};
        return table::pill(StudentStatusX::displayName(s->status), statusTone(s->status));
    });
    // Every role may issue a document: the button is on every row.
    const QIcon document = theme::icon(u"document", theme::muted, 18);
    addColumn({.header = QString(), .width = 48, .align = Qt::AlignCenter}, [document](Row, int role) -> QVariant {
        if (role != table::ButtonRole) return {};
        return table::button(document, QStringLiteral("Éditer un document"));
    });
}

void StudentTable::setPupils(StudentList pupils) {
    std::vector<const StudentListItem*> rows;
    rows.reserve(pupils.size());
    for (const StudentListItem& pupil : pupils) rows.push_back(&pupil);
    // The rows shown so far point into the previous list: it lives until the new rows are in place.
    const StudentList previous = std::exchange(m_pupils, std::move(pupils));
    setRecords(std::move(rows));
}

void StudentTable::setClasses(const std::vector<ClassModel>& classes) {
    QHash<QString, QString> names;
    names.reserve(qsizetype(classes.size()));
    // The first class of an id wins, as in the list's order.
    for (const ClassModel& c : classes)
        if (!names.contains(c.id)) names.insert(c.id, c.name);
    if (names == m_classNames) return;
    m_classNames = std::move(names);
    if (size() > 0) emit dataChanged(index(0, 3), index(size() - 1, 3));
}

QString StudentTable::className(const StudentListItem& pupil, const QHash<QString, QString>& namesById) {
    if (!pupil.classId) return QStringLiteral("Non affecté");
    const auto found = namesById.constFind(*pupil.classId);
    return found == namesById.cend() ? QStringLiteral("Classe supprimée") : *found;
}

QString StudentTable::birthLine(const StudentListItem& pupil) {
    const std::optional<QDate> born = pupil.birthDay();
    if (!born) return {};
    return (pupil.gender == Gender::f ? QStringLiteral("Née le ") : QStringLiteral("Né le ")) +
           DateFormatting::toShortFormat(*born);
}

QString StudentTable::ageText(const StudentListItem& pupil, const QDate& today) {
    const std::optional<int> age = pupil.age(today);
    return age ? QString::number(*age) + QStringLiteral(" ans") : QStringLiteral("—");
}

}  // namespace tav
