#pragma once

#include "presentation/screens/setup/wizard_step_page.h"

namespace tav {

class ImagePicker;

// Step 5: the director's signature and the school's seal, as paths of picture files.
class SignatureStep : public WizardStepPage {
    Q_OBJECT

public:
    explicit SignatureStep(QWidget* parent = nullptr);

    ImagePicker& signature() const { return *m_signature; }
    ImagePicker& seal() const { return *m_seal; }

private:
    ImagePicker* m_signature = nullptr;
    ImagePicker* m_seal = nullptr;
};

}  // namespace tav
