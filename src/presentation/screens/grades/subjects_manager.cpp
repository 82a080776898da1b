/*
 * The dialog that lists and manages a class's subjects. refresh watches
 * subjectsOfClassProvider(m_classId) and teacherListProvider, keeps the last loaded list in
 * m_subjects, and syncs one SubjectRow per subject id through m_rows. Each row's buttons open
 * SubjectFormDialog or confirm a deletion. After either, refresh::subjects is called for the
 * class, so the watched list is reloaded and refresh runs again. "Terminé" closes the dialog with
 * true.
 */
#include "presentation/screens/grades/subjects_manager.h"

#include "presentation/providers/keyed_providers.h"
#include "presentation/providers/list_providers.h"
#include "presentation/providers/refresh_after_write.h"
#include "presentation/providers/repository_providers.h"
#include "presentation/screens/grades/subject_form_dialog.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/dialogs/confirm_dialog.h"
#include "presentation/widgets/labels/elided_label.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>

#include <algorithm>

namespace tav {
namespace {

// One subject, with a thin rule under it.
class SubjectRow : public QWidget {
public:
    // The children are parented to the row, and their pointers are public so the manager can fill
    // them and connect their buttons.
    explicit SubjectRow(QWidget* parent = nullptr)
        : QWidget(parent),
          name(new ElidedLabel(this)),
          details(new ElidedLabel(this)),
          edit(new QToolButton(this)),
          remove(new QToolButton(this)) {
        setObjectName(QStringLiteral("subjectRow"));
        name->setObjectName(QStringLiteral("subjectRowName"));
        details->setObjectName(QStringLiteral("subjectRowDetails"));
        name->setFont(theme::font(theme::TextStyle::RowTitle));
        details->setFont(theme::font(theme::TextStyle::Caption));
        details->setColour(theme::muted);
        edit->setObjectName(QStringLiteral("editSubject"));
        edit->setIcon(theme::icon(u"edit", theme::muted, 18));
        edit->setToolTip(QStringLiteral("Modifier"));
        remove->setObjectName(QStringLiteral("deleteSubject"));
        remove->setIcon(theme::icon(u"trash", theme::error, 18));
        remove->setToolTip(QStringLiteral("Supprimer"));
        for (QToolButton* button : {edit, remove}) {
            button->setIconSize(QSize(18, 18));
            button->setAutoRaise(true);
            button->setCursor(Qt::PointingHandCursor);
        }
        auto* texts = new QVBoxLayout;
        texts->setContentsMargins(0, 0, 0, 0);
        texts->setSpacing(2);
        texts->addWidget(name);
        texts->addWidget(details);
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(4, 8, 4, 8);
        layout->setSpacing(6);
        layout->addLayout(texts, 1);
        layout->addWidget(edit);
        layout->addWidget(remove);
    }

    ElidedLabel* name;
    ElidedLabel* details;
    QToolButton* edit;
    QToolButton* remove;
    // Holds a copy of the subject the row shows; fill rewrites it, so the edit and delete buttons
    // act on the latest data.
    SubjectModel subject;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setPen(theme::border);
        // The rule is drawn along the row's bottom edge in theme::border.
        painter.drawLine(rect().bottomLeft(), rect().bottomRight());
    }
};

}  // namespace

SubjectsManager::SubjectsManager(state::Container& container, const QString& classId, QWidget* parent)
    : ModalDialog(parent, QStringLiteral("Matières de la classe")),
      m_container(container),
      m_watch(container, this, [this] { refresh(); }),
      m_classId(classId),
      m_listHost(new QWidget),
      m_listLayout(new QVBoxLayout(m_listHost)),
      m_none(new QLabel(QStringLiteral("Aucune matière"))) {
    setObjectName(QStringLiteral("subjectsManager"));
    setContentWidth(480);

    m_listHost->setObjectName(QStringLiteral("subjectList"));
    m_listLayout->setContentsMargins(0, 0, 0, 0);
    m_listLayout->setSpacing(0);
    m_none->setObjectName(QStringLiteral("noSubjectText"));
    m_none->setTextFormat(Qt::PlainText);
    m_none->setAlignment(Qt::AlignCenter);
    theme::setTextStyle(m_none, theme::TextStyle::Muted);
    m_listLayout->addWidget(m_none);
    // m_none and the stretch stay as the last two items, and rows are inserted before them.
    m_listLayout->addStretch(1);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("subjectScroll"));
    scroll->setWidget(m_listHost);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setStyleSheet(QStringLiteral(
        "QScrollArea#subjectScroll, QScrollArea#subjectScroll > QWidget > QWidget { background: transparent; }"));
    // 400 high, as the list of a class's subjects usually fills it; less where the window is too small
    // for the dialog, the list then scrolls.
    const int room = parent && parent->window() ? parent->window()->height() - 360 : 400;
    scroll->setFixedHeight(std::clamp(room, 160, 400));
    body()->addWidget(scroll, 1);

    auto* rule = new QFrame;
    rule->setFrameShape(QFrame::HLine);
    rule->setStyleSheet(QStringLiteral("color: %1;").arg(theme::css(theme::border)));
    body()->addWidget(rule);

    auto* add = new QPushButton(theme::icon(u"plus", theme::primary, 16), QStringLiteral("Ajouter une matière"));
    add->setObjectName(QStringLiteral("addSubject"));
    body()->addWidget(add);
    // nullopt opens the form in create mode.
    connect(add, &QPushButton::clicked, this, [this] { openForm(std::nullopt); });

    QPushButton* done = addAction(QStringLiteral("Terminé"), theme::ButtonVariant::Primary);
    done->setObjectName(QStringLiteral("subjectsDone"));
    connect(done, &QPushButton::clicked, this, [this] { finishWith(true); });
    refresh();
}

QString SubjectsManager::details(const SubjectModel& subject, const std::vector<TeacherModel>& staff) {
    // This builds, for example, "MATH  •  coefficient 2", with "  •  " and the teacher's display
    // name added when one is found.
    QString line = subject.code + QStringLiteral("  •  coefficient %1").arg(subject.coefficient);
    // A teacher id not found among the staff adds nothing to the line.
    if (subject.teacher) {
        for (const TeacherModel& member : staff) {
            if (member.id == *subject.teacher) {
                line += QStringLiteral("  •  ") + member.displayName();
                break;
            }
        }
    }
    return line;
}

void SubjectsManager::refresh() {
    const auto& subjects = m_watch.watch(subjectsOfClassProvider(m_classId));
    const auto& staff = m_watch.watch(teacherListProvider);
    // The list is replaced only when a loaded value exists; while loading or on error, the
    // previous m_subjects is kept.
    if (const auto* list = subjects.valueOrNull()) m_subjects = *list;
    // When staff are not loaded this list is empty, so no teacher names are shown.
    const std::vector<TeacherModel> members = staff.valueOr({});

    QStringList ids;
    for (const SubjectModel& s : m_subjects) ids << s.id;
    // fill finds the subject with the given id in m_subjects and writes its name and details into
    // the row.
    const auto fill = [this, &members](QWidget* widget, const QString& id) {
        auto* row = static_cast<SubjectRow*>(widget);
        for (const SubjectModel& s : m_subjects) {
            if (s.id != id) continue;
            row->subject = s;
            row->name->setText(s.name);
            row->details->setText(details(s, members));
        }
    };
    // m_rows.sync receives the ids in list order, a lambda that builds and connects a new
    // SubjectRow, and fill; the rows it returns are then placed in that order.
    const QList<QWidget*> rows = m_rows.sync(
        ids,
        [this, &fill](const QString& id) -> QWidget* {
            auto* row = new SubjectRow;
            // The lambdas read row->subject when clicked, not when connected, so they use whatever
            // fill last wrote.
            connect(row->edit, &QToolButton::clicked, this, [this, row] { openForm(row->subject); });
            connect(row->remove, &QToolButton::clicked, this, [this, row] { askDelete(row->subject); });
            fill(row, id);
            return row;
        },
        fill);
    // In the list's order, above the grey text and the stretch.
    for (int i = 0; i < rows.size(); ++i) {
        // Removing and then inserting at i moves a row that already exists into position i.
        m_listLayout->removeWidget(rows[i]);
        m_listLayout->insertWidget(i, rows[i]);
    }
    // "Aucune matière" appears only when a list has loaded and has no rows, not while loading.
    m_none->setVisible(rows.isEmpty() && subjects.valueOrNull());
}

void SubjectsManager::openForm(const std::optional<SubjectModel>& subject) {
    auto* form = new SubjectFormDialog(m_container, m_classId, subject, this);
    // Whatever the form's answer, the list is read again.
    form->openFor(this, [this](const DialogResult&) { refresh::subjects(m_container, m_classId); });
}

void SubjectsManager::askDelete(const SubjectModel& subject) {
    ConfirmDialog::ask(this,
                       {.title = QStringLiteral("Supprimer ") + subject.name,
                        .text = QStringLiteral("Toutes les notes de cette matière seront également supprimées."),
                        .confirmLabel = QStringLiteral("Supprimer"),
                        .destructive = true},
                       [this, id = subject.id](bool yes) {
                           if (!yes) return;
                           try {
                               m_container.read(gradeRepositoryProvider).deleteSubject(id);
                           } catch (...) {
                               MessageBars::showError(this, state::AsyncError(std::current_exception()).message());
                               // On failure the error is shown in a message bar, and the list is
                               // not reloaded.
                               return;
                           }
                           // After a successful deletion the class's subjects are reloaded, and
                           // the watch then runs refresh.
                           refresh::subjects(m_container, m_classId);
                       });
}

}  // namespace tav

#include "moc_subjects_manager.cpp"
