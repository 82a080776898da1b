#include "presentation/screens/students/students_screen.h"

#include "core/export/excel_export.h"
#include "data/repositories/parent_repository.h"
#include "data/repositories/student_repository.h"
#include "database/worker_connection.h"
#include "presentation/providers/account_providers.h"
#include "presentation/providers/config_providers.h"
#include "presentation/providers/database_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/refresh_after_write.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/providers/selection_providers.h"
#include "presentation/screens/students/document_dialog.h"
#include "presentation/screens/students/import_dialog.h"
#include "presentation/screens/students/student_form_dialog.h"
#include "presentation/screens/students/student_table.h"
#include "presentation/screens/students/whole_record.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/export_button.h"
#include "presentation/widgets/inputs/choice_combo.h"
#include "presentation/widgets/inputs/search_field.h"
#include "presentation/widgets/layout/page_scaffold.h"
#include "presentation/widgets/lists/data_table_view.h"
#include "presentation/widgets/messages/empty_state.h"
#include "presentation/widgets/messages/message_bars.h"
#include "presentation/widgets/messages/state_pane.h"

#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav {

namespace {

constexpr int kIconSize = 16;

QPushButton* toolbarButton(const QString& text, theme::ButtonVariant variant, const QIcon& icon, const QString& name,
                           QWidget* parent) {
    auto* button = new QPushButton(icon, text, parent);
    button->setObjectName(name);
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setAutoDefault(false);
    theme::setVariant(button, variant);
    return button;
}

// The whole records of the pupils of `ids` (of the year, of every year without one), in the order of `ids`;
// a pupil no longer stored is left out.
std::vector<StudentModel> wholeRecords(AppDatabase& database, const std::optional<QString>& year,
                                       const std::vector<QString>& ids) {
    std::vector<StudentModel> all = StudentRepository(database).getAll(year);
    QHash<QString, std::size_t> places;
    places.reserve(qsizetype(all.size()));
    for (std::size_t at = 0; at < all.size(); ++at) places.insert(all[at].id, at);
    std::vector<StudentModel> pupils;
    pupils.reserve(ids.size());
    for (const QString& id : ids)
        if (const auto found = places.constFind(id); found != places.cend()) pupils.push_back(std::move(all[*found]));
    return pupils;
}

// The width of the widest count line in `font`, measured once per font: measuring looks the font's engine up
// again for each new label, a good part of a millisecond each time the section opens.
int widestCountWidth(const QFont& font) {
    static QHash<QFont, int> widths;
    const auto found = widths.constFind(font);
    if (found != widths.cend()) return *found;
    const int width = QFontMetrics(font).horizontalAdvance(StudentsScreen::countLine(88888));
    widths.insert(font, width);
    return width;
}

template <class T>
std::vector<T> dataOrEmpty(const state::AsyncValue<std::vector<T>>& value) {
    return value.display() == state::Phase::Data ? value.value() : std::vector<T>();
}

}  // namespace

StudentsScreen::StudentsScreen(state::Container& container, QWidget* parent)
    : QWidget(parent), m_container(container), m_watch(container, this, [this] { refresh(); }) {
    setObjectName(QStringLiteral("studentsScreen"));

    m_page = new PageScaffold(QStringLiteral("Élèves"), this);
    m_page->setObjectName(QStringLiteral("studentsPage"));
    // Room for the widest count, so that the tools do not move as the count changes with each keystroke.
    m_page->subtitleLabel()->setMinimumWidth(widestCountWidth(m_page->subtitleLabel()->font()));

    m_search = new SearchField(QStringLiteral("Nom, prénom ou matricule..."), 280, this);
    m_search->setObjectName(QStringLiteral("studentSearch"));
    m_search->setClearButtonEnabled(true);
    // The kept search text stays in force across sections: the field shows it rather than narrowing the
    // list by a text the user cannot see.
    m_search->setText(m_container.read(studentSearchProvider));
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString& text) {
        // As typed, blanks included: the list's entry decides what a blank text means.
        m_container.notifier(studentSearchProvider).setState(text);
    });

    m_classFilter = new ChoiceCombo(ChoiceCombo::Fallback::Placeholder, this);
    m_classFilter->setObjectName(QStringLiteral("studentClassFilter"));
    m_classFilter->setPlaceholder(QStringLiteral("Toutes les classes"));
    m_classFilter->setMinimumWidth(170);
    m_classFilter->addEntry(QStringLiteral("Toutes les classes"), QVariant());
    connect(m_classFilter, &ChoiceCombo::valueChosen, this, [this](const QVariant& id) {
        m_container.notifier(studentClassFilterProvider)
            .setState(id.isValid() ? std::optional<QString>(id.toString()) : std::nullopt);
    });

    // The workbook holds exactly the rows on screen, read when the button is pressed: the list holds only
    // what it shows, so the whole records of its pupils, and the guardians, are read on the worker, with a
    // connection of its own.
    m_export = new ExportButton(
        QStringLiteral("Exporter"), QStringLiteral("Eleves"),
        [this] {
            const auto& shown = m_container.read(studentListProvider);
            std::vector<QString> ids =
                shown.display() == state::Phase::Data ? shown.value().ids() : std::vector<QString>();
            auto classes = dataOrEmpty(m_container.read(classListProvider));
            const std::optional<QString> year = m_container.read(currentAcademicYearProvider);
            const WorkerConnection connection = WorkerConnection::of(*m_container.read(databaseProvider));
            return ExportButton::inBackground([connection, year, ids = std::move(ids), classes = std::move(classes)] {
                const std::unique_ptr<AppDatabase> database = connection.open();
                return ExcelExport::students(classes, ParentRepository(*database).getAll(),
                                             wholeRecords(*database, year, ids));
            });
        },
        this);
    m_export->setObjectName(QStringLiteral("studentsExport"));

    m_import = toolbarButton(QStringLiteral("Importer"), theme::ButtonVariant::Outlined,
                             theme::icon(u"upload", theme::primary, kIconSize), QStringLiteral("studentsImport"), this);
    connect(m_import, &QPushButton::clicked, this, &StudentsScreen::openImport);
    m_enrol =
        toolbarButton(QStringLiteral("Inscrire un élève"), theme::ButtonVariant::Primary,
                      theme::icon(u"person-add", theme::surface, kIconSize), QStringLiteral("studentsEnrol"), this);
    connect(m_enrol, &QPushButton::clicked, this, [this] { openForm(std::nullopt); });

    m_page->addTool(m_search);
    m_page->addTool(m_classFilter);
    m_page->addAction(m_export);
    m_page->addAction(m_import);
    m_page->addAction(m_enrol);

    // The body takes its place in the page before its content is made inside it: a widget moved into
    // another is styled again with everything it holds, and the table holds a dozen widgets.
    m_body = new StatePane(this);
    m_body->setObjectName(QStringLiteral("studentsBody"));
    m_page->setBody(m_body, PageScaffold::Body::Fill);

    m_model = new StudentTable(this);
    m_table = new DataTableView(m_body);
    m_table->setObjectName(QStringLiteral("studentTable"));
    m_table->setRecordModel(m_model);
    connect(m_table, &DataTableView::rowClicked, this, [this](int row) {
        if (!m_mayWrite || row < 0 || row >= m_model->size()) return;
        if (const std::optional<StudentModel> pupil = wholeRecord(m_model->at(row).id)) openForm(pupil);
    });
    connect(m_table, &DataTableView::buttonClicked, this, [this](int row, int column) {
        if (column != StudentTable::kDocumentColumn || row < 0 || row >= m_model->size()) return;
        if (const std::optional<StudentModel> pupil = wholeRecord(m_model->at(row).id)) openDocument(*pupil);
    });
    m_body->setContent(m_table);
    // The empty state is made the first time it shows.

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_page);
    refresh();
}

QString StudentsScreen::countLine(qsizetype count) {
    return QString::number(count) + (count >= 2 ? QStringLiteral(" élèves") : QStringLiteral(" élève"));
}

void StudentsScreen::refresh() {
    const auto& user = m_watch.watch(currentUserProvider);
    m_mayWrite = user && (user->role == UserRole::directeur || user->role == UserRole::secretaire);
    // While the classes load, the screen behaves as a year without classes.
    m_classes = dataOrEmpty(m_watch.watch(classListProvider));
    const std::optional<QString>& filter = m_watch.watch(studentClassFilterProvider);
    const auto& pupils = m_watch.watch(studentListProvider);

    refreshClassFilter(m_classes, filter);
    m_model->setClasses(m_classes);
    const bool hasClasses = !m_classes.empty();

    m_import->setVisible(m_mayWrite);
    m_enrol->setVisible(m_mayWrite);
    m_enrol->setEnabled(hasClasses);
    m_import->setEnabled(hasClasses);
    m_table->setRowsClickable(m_mayWrite);

    if (m_empty) showEmptyTexts();

    qsizetype count = 0;
    switch (pupils.display()) {
        case state::Phase::Loading:
            m_body->showLoading();
            break;
        case state::Phase::Error:
            m_body->showError(pupils.error() ? pupils.error()->message() : QString());
            break;
        case state::Phase::Data: {
            m_model->setPupils(pupils.value());
            // Made for the search and filter in force now: another search shows its first matches, not the
            // place the previous list was scrolled to.
            auto listedFor = std::pair(m_container.read(studentSearchProvider), filter);
            if (listedFor != m_listedFor) {
                m_table->scrollToTop();
                m_listedFor = std::move(listedFor);
            }
            count = qsizetype(pupils.value().size());
            if (count == 0) {
                if (!m_empty) {
                    m_empty = new EmptyState(theme::icon(u"people", theme::hint, 56), QString(), QString(), m_body);
                    m_empty->setObjectName(QStringLiteral("studentsEmpty"));
                    m_body->setEmpty(m_empty);
                    showEmptyTexts();
                }
                m_body->showEmpty();
            } else {
                m_body->showContent();
            }
            break;
        }
    }
    m_page->setSubtitle(countLine(count));
    m_export->setExportEnabled(count > 0);
}

void StudentsScreen::showEmptyTexts() {
    if (!m_classes.empty())
        m_empty->setTexts(QStringLiteral("Aucun élève inscrit"),
                          QStringLiteral("Commencez par inscrire votre premier élève."));
    else
        m_empty->setTexts(QStringLiteral("Créez d'abord vos classes"),
                          QStringLiteral("Un élève doit être affecté à une classe existante."));
}

void StudentsScreen::refreshClassFilter(const std::vector<ClassModel>& classes, const std::optional<QString>& filter) {
    QList<ChoiceCombo::Entry> entries{{QStringLiteral("Toutes les classes"), QVariant()}};
    for (const ClassModel& c : classes) entries.append({c.name, c.id});
    // The same classes again leave the list as it is, open or not.
    m_classFilter->setEntries(entries);
    m_classFilter->setValue(filter ? QVariant(*filter) : QVariant());
}

std::optional<StudentModel> StudentsScreen::wholeRecord(const QString& id) {
    return readWholeRecord(this, m_container, id);
}

void StudentsScreen::openForm(const std::optional<StudentModel>& pupil) {
    openStudentForm(this, m_container, m_classes, pupil);
}

void StudentsScreen::openImport() {
    if (!m_mayWrite || m_classes.empty()) return;
    auto* dialog = new ImportDialog(m_container, this);
    dialog->openFor(this, [this](const DialogResult& result) {
        if (!result.valueAs<bool>().value_or(false)) return;
        refresh::pupils(m_container);
        refresh::guardians(m_container);
    });
}

void StudentsScreen::openDocument(const StudentModel& pupil) {
    auto* dialog = new DocumentDialog(m_container, pupil, this);
    // Whatever the dialog answers, nothing here changes.
    dialog->openFor(this, {});
}

void openStudentForm(QWidget* context, state::Container& container, const std::vector<ClassModel>& classes,
                     const std::optional<StudentModel>& pupil, std::function<void(bool saved)> done) {
    const std::optional<QString> year = container.read(currentAcademicYearProvider);
    if (!year) return;
    auto* dialog = new StudentFormDialog(container, pupil, *year, classes, context);
    dialog->openFor(context, [&container, done = std::move(done)](const DialogResult& result) {
        const bool saved = result.valueAs<bool>().value_or(false);
        if (saved) {
            refresh::pupils(container);
            refresh::guardians(container);
        }
        if (done) done(saved);
    });
}

}  // namespace tav

#include "moc_students_screen.cpp"
