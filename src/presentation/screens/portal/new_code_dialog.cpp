/*
 * Builds the dialog that shows a code just issued, with the code large and selectable, a "Copier"
 * button, the line of its expiry and a default "Terminé" action that ends the dialog with true.
 * The code's text is read once from `code` here; nothing in the dialog changes afterwards.
 * showEvent moves the focus to "Terminé" each time the dialog is shown, so that Enter closes it.
 */
#include "presentation/screens/portal/new_code_dialog.h"

#include "presentation/screens/portal/portal_holder.h"
#include "presentation/theme/colors.h"
#include "presentation/widgets/buttons/code_chip.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace tav {

NewCodeDialog::NewCodeDialog(const QString& holder, const AccessCode& code, QWidget* parent)
    : ModalDialog(parent, QStringLiteral("Code pour ") + holder) {
    setObjectName(QStringLiteral("newCodeDialog"));
    setContentWidth(400);

    auto* shown = new QLabel(code.code);
    shown->setObjectName(QStringLiteral("newCode"));
    shown->setAlignment(Qt::AlignCenter);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    QFont mono = theme::font(theme::TextStyle::LargeCode);
    // Three pixels are added between characters, on top of the theme's large code font, so that
    // each character of the code stands apart.
    mono.setLetterSpacing(QFont::AbsoluteSpacing, 3);
    shown->setFont(mono);
    shown->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border-radius: 10px; padding: 18px; }")
                             .arg(theme::css(theme::ink), theme::css(theme::primarySoft)));

    auto* copy = new QPushButton(CodeChip::copyIcon(theme::primary), QStringLiteral("Copier"));
    copy->setObjectName(QStringLiteral("copyCodeButton"));
    copy->setIconSize(CodeChip::kCopyIconSize);
    // In a dialog, an auto-default button takes Enter while it has focus; turning that off leaves
    // Enter to "Terminé", the default button.
    copy->setAutoDefault(false);
    theme::setVariant(copy, theme::ButtonVariant::Text);
    // The text is captured by value, so the copy does not depend on `code` outliving the
    // constructor.
    connect(copy, &QPushButton::clicked, this, [this, text = code.code] { CodeChip::copy(this, text); });

    auto* validity = new QLabel(portal::validUntilText(code.expiresAt));
    validity->setObjectName(QStringLiteral("newCodeValidity"));
    validity->setAlignment(Qt::AlignCenter);
    theme::setTextStyle(validity, theme::TextStyle::Muted);

    body()->addSpacing(4);
    body()->addWidget(shown);
    body()->addWidget(copy, 0, Qt::AlignHCenter);
    body()->addWidget(validity);

    m_done = addAction(QStringLiteral("Terminé"), theme::ButtonVariant::Primary);
    m_done->setObjectName(QStringLiteral("newCodeDone"));
    m_done->setDefault(true);
    connect(m_done, &QPushButton::clicked, this, [this] { finishWith(true); });
}

void NewCodeDialog::showEvent(QShowEvent* event) {
    ModalDialog::showEvent(event);
    // Runs after the base class on every show, so the focus lands on "Terminé" whatever the layout
    // gave it first.
    m_done->setFocus();
}

}  // namespace tav

#include "moc_new_code_dialog.cpp"
