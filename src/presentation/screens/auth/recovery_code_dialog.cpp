/*
 * Builds a modal that shows one recovery code in a large, widely spaced code font, with a copy
 * button and a warning strip. The code is also kept in m_code so the copy button can put it on the
 * clipboard. The dialog is made non-dismissible, so the done button, which finishes with true, is
 * the way out.
 */
#include "presentation/screens/auth/recovery_code_dialog.h"

#include "presentation/theme/colors.h"
#include "presentation/theme/style_roles.h"
#include "presentation/widgets/buttons/code_chip.h"
#include "presentation/widgets/messages/info_strip.h"
#include "presentation/widgets/messages/message_bars.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav {

RecoveryCodeDialog::RecoveryCodeDialog(const QString& code, QWidget* parent)
    : ModalDialog(parent, QStringLiteral("Code de secours")), m_code(code) {
    setObjectName(QStringLiteral("recoveryCodeDialog"));
    // No click outside and no Escape can close it before the code is acknowledged.
    setDismissible(false);
    setContentWidth(420);

    auto* intro =
        new QLabel(QStringLiteral("Notez ce code et rangez-le en lieu sûr. Il permet de réinitialiser le "
                                  "code PIN en cas d'oubli."));
    intro->setWordWrap(true);
    theme::setTextStyle(intro, theme::TextStyle::Muted);

    auto* codeLabel = new QLabel(code);
    codeLabel->setObjectName(QStringLiteral("recoveryCode"));
    codeLabel->setAlignment(Qt::AlignCenter);
    // Selectable with the mouse, so the code can also be copied by hand. It is not editable.
    codeLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont mono = theme::font(theme::TextStyle::LargeCode);
    mono.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    codeLabel->setFont(mono);
    // %1 is used twice, for the text and the border. The soft tone fills the background.
    codeLabel->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %1; "
                                            "border-radius: 10px; padding: 18px; }")
                                 .arg(theme::css(theme::primary), theme::css(theme::primarySoft)));

    m_copy = new QPushButton(CodeChip::copyIcon(theme::primary), QStringLiteral("Copier"));
    m_copy->setObjectName(QStringLiteral("copyButton"));
    m_copy->setIconSize(CodeChip::kCopyIconSize);
    theme::setVariant(m_copy, theme::ButtonVariant::Text);
    m_copy->setAutoDefault(false);
    connect(m_copy, &QPushButton::clicked, this, [this] {
        // Copies the code exactly as passed to the constructor and confirms with a message bar,
        // leaving the dialog open.
        QApplication::clipboard()->setText(m_code);
        MessageBars::show(this, QStringLiteral("Code copié"));
    });

    auto* warning = new InfoStrip(InfoStrip::Tone::Warning, QStringLiteral("Ce code ne sera plus jamais affiché."));
    warning->setObjectName(QStringLiteral("warningStrip"));

    body()->addWidget(intro);
    body()->addSpacing(6);
    body()->addWidget(codeLabel);
    body()->addWidget(m_copy, 0, Qt::AlignHCenter);
    body()->addWidget(warning);

    m_done = addAction(QStringLiteral("J'ai noté le code"), theme::ButtonVariant::Primary);
    m_done->setObjectName(QStringLiteral("doneButton"));
    connect(m_done, &QPushButton::clicked, this, [this] { finishWith(true); });
}

}  // namespace tav

#include "moc_recovery_code_dialog.cpp"
