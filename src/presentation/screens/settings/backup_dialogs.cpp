/*
 * Builds the three modal dialogs of a restore from data the caller hands in: a notice that the
 * chosen file cannot be restored, a confirmation showing the archive's facts beside a replacement
 * warning, and a completion notice. Each constructor sets an object name and a content width,
 * fills ModalDialog's body() with widgets and adds its buttons through addAction. The helper
 * text() makes their word-wrapped plain-text labels. "Fermer" and "Annuler" close through
 * ModalDialog::cancel, while "Restaurer" and "Compris" call finishWith(true), the answer a caller
 * reads from closedWith.
 */
#include "presentation/screens/settings/backup_dialogs.h"

#include "presentation/screens/settings/backup_texts.h"
#include "presentation/screens/settings/info_lines.h"
#include "presentation/screens/settings/tinted_panel.h"
#include "presentation/theme/colors.h"
#include "presentation/theme/icons.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/messages/info_strip.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav {
namespace {

// Qt::PlainText shows the content exactly as given, so a message or school name holding markup
// characters is never read as rich text. The label has no parent here; the layout it is added to
// gives it one.
QLabel* text(const QString& content, const QString& name, theme::TextStyle style) {
    auto* label = new QLabel(content);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    theme::setTextStyle(label, style);
    return label;
}

}  // namespace

BackupUnusableDialog::BackupUnusableDialog(const QString& message, QWidget* parent)
    : ModalDialog(parent, QStringLiteral("Sauvegarde inutilisable")) {
    setObjectName(QStringLiteral("backupUnusableDialog"));
    setContentWidth(400);
    // The message is shown as passed, for instance the error text that inspecting the archive
    // produced.
    body()->addWidget(text(message, QStringLiteral("unusableText"), theme::TextStyle::Body));
    QPushButton* close = addAction(QStringLiteral("Fermer"), theme::ButtonVariant::Primary);
    close->setObjectName(QStringLiteral("unusableClose"));
    // Closing through cancel gives no true answer, so nothing further happens after this dialog.
    connect(close, &QPushButton::clicked, this, &ModalDialog::cancel);
}

RestoreConfirmDialog::RestoreConfirmDialog(const BackupInfo& info, QWidget* parent)
    : ModalDialog(parent, QStringLiteral("Restaurer cette sauvegarde")) {
    setObjectName(QStringLiteral("restoreConfirmDialog"));
    setContentWidth(440);

    auto* lines = new InfoLines;
    lines->setObjectName(QStringLiteral("restoreInfoLines"));
    lines->setLabelWidth(90);
    // The rows keep this order. createdAt is formatted by BackupTexts::dateTime, and studentCount
    // becomes plain digits, so 312 shows as "312".
    lines->setLines({{QStringLiteral("École"), info.schoolName},
                     {QStringLiteral("Année"), info.academicYear},
                     {QStringLiteral("Créée le"), BackupTexts::dateTime(info.createdAt)},
                     {QStringLiteral("Élèves"), QString::number(info.studentCount)}});
    // The archive's facts sit on a primarySoft panel, kept apart from the red warning below.
    auto* box = new TintedPanel(theme::primarySoft);
    box->setObjectName(QStringLiteral("restoreInfo"));
    box->content()->addWidget(lines);
    body()->addWidget(box);

    auto* warning = new InfoStrip(InfoStrip::Tone::Error,
                                  QStringLiteral("Toutes les données actuelles seront remplacées. Une copie de "
                                                 "sécurité de la base actuelle est conservée automatiquement."));
    warning->setObjectName(QStringLiteral("restoreWarning"));
    warning->setIcon(theme::icon(u"warning", Qt::black, 18));
    body()->addWidget(warning);
    body()->addWidget(text(QStringLiteral("L'application doit être redémarrée après la restauration."),
                           QStringLiteral("restoreNote"), theme::TextStyle::Caption));

    QPushButton* cancel = addAction(QStringLiteral("Annuler"), theme::ButtonVariant::Text);
    cancel->setObjectName(QStringLiteral("restoreCancel"));
    connect(cancel, &QPushButton::clicked, this, &ModalDialog::cancel);
    QPushButton* confirm = addAction(QStringLiteral("Restaurer"), theme::ButtonVariant::Danger);
    confirm->setObjectName(QStringLiteral("restoreConfirm"));
    // This is the dialog's only true answer; BackupTab restores only when the answer holds true,
    // so cancelling or any other close leaves the data as it is.
    connect(confirm, &QPushButton::clicked, this, [this] { finishWith(true); });
}

RestoreDoneDialog::RestoreDoneDialog(const RestoreOutcome& outcome, QWidget* parent)
    : ModalDialog(parent, QStringLiteral("Restauration terminée")) {
    setObjectName(QStringLiteral("restoreDoneDialog"));
    // Not dismissible: by the time this shows, the restore has run and the restart notice must be
    // read.
    setDismissible(false);
    setContentWidth(420);
    // With 312 pupils the sentence reads "312 élèves restaurés depuis la sauvegarde du " followed
    // by the formatted date and a final full stop.
    body()->addWidget(text(QString::number(outcome.info.studentCount) +
                               QStringLiteral(" élèves restaurés depuis la sauvegarde du ") +
                               BackupTexts::dateTime(outcome.info.createdAt) + QLatin1Char('.'),
                           QStringLiteral("restoreDoneText"), theme::TextStyle::Body));
    auto* restart = new InfoStrip(
        InfoStrip::Tone::Warning,
        QStringLiteral("Fermez puis rouvrez Le Tavelune pour que les données restaurées soient chargées."));
    restart->setObjectName(QStringLiteral("restoreDoneRestart"));
    body()->addWidget(restart);
    // With zero images written back, the images line is left out entirely.
    if (outcome.imageCount > 0) {
        // The folder with the system's own separator, as the user finds it.
        body()->addWidget(text(QString::number(outcome.imageCount) + QStringLiteral(" image(s) restaurée(s) dans ") +
                                   QDir::toNativeSeparators(QStringLiteral("Le Tavelune/Images")) +
                                   QStringLiteral(". Resélectionnez la signature et le cachet dans les paramètres."),
                               QStringLiteral("restoreDoneImages"), theme::TextStyle::Muted));
    }
    QPushButton* ok = addAction(QStringLiteral("Compris"), theme::ButtonVariant::Primary);
    ok->setObjectName(QStringLiteral("restoreDoneOk"));
    connect(ok, &QPushButton::clicked, this, [this] { finishWith(true); });
}

}  // namespace tav

#include "moc_backup_dialogs.cpp"
