/*
 * Builds the fifth page from two captioned picture pickers, one for the signature and one for the
 * seal, followed by a note on accepted formats. The wizard reads the chosen paths straight from
 * the pickers through signature() and seal().
 */
#include "presentation/screens/setup/signature_step.h"

#include "presentation/screens/setup/image_picker.h"
#include "presentation/theme/style_roles.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tav {

namespace {

// Creates a caption and a picker, both owned by parent, stacks them 6 px apart in their own layout
// and appends that layout to layout. The caller gets a pointer to the picker but does not own it.
ImagePicker* addPicker(QWidget* parent, QVBoxLayout* layout, const QString& label, const QString& name) {
    auto* caption = new QLabel(label, parent);
    theme::setTextStyle(caption, theme::TextStyle::FieldLabel);
    auto* picker = new ImagePicker(parent);
    // The object name passed in is what tells the two pickers apart, since both are built the same
    // way.
    picker->setObjectName(name);
    auto* group = new QVBoxLayout;
    group->setSpacing(6);
    group->addWidget(caption);
    group->addWidget(picker);
    layout->addLayout(group);
    return picker;
}

}  // namespace

SignatureStep::SignatureStep(QWidget* parent)
    : WizardStepPage(QStringLiteral("Signature du directeur"),
                     QStringLiteral("Pour les documents officiels (bulletins, certificats)"), parent) {
    // The signature picker is added first, so it appears above the seal: the body shows groups in
    // the order they are added.
    m_signature =
        addPicker(this, body(), QStringLiteral("Signature du directeur (image)"), QStringLiteral("signaturePicker"));
    m_seal = addPicker(this, body(), QStringLiteral("Cachet / Tampon (image)"), QStringLiteral("sealPicker"));
    auto* note = new QLabel(
        QStringLiteral("Formats acceptés : PNG, JPG. Ces images apparaîtront sur les bulletins et certificats."), this);
    note->setWordWrap(true);
    theme::setTextStyle(note, theme::TextStyle::Caption);
    body()->addWidget(note);
}

}  // namespace tav

#include "moc_signature_step.cpp"
