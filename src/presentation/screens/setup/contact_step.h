#pragma once

#include "presentation/screens/setup/wizard_step_page.h"

#include <optional>

namespace tav {

class InputField;

// Step 3: the school's phone, e-mail, website and director.
class ContactStep : public WizardStepPage {
    Q_OBJECT

public:
    explicit ContactStep(QWidget* parent = nullptr);

    // The e-mail's own check: a text without "@" is flagged, but stored as typed all the same.
    static std::optional<QString> checkEmail(const QString& text);

    InputField& phoneField() const { return *m_phone; }
    InputField& emailField() const { return *m_email; }
    InputField& websiteField() const { return *m_website; }
    InputField& directorField() const { return *m_director; }

    QString phone() const;
    QString email() const;
    QString website() const;
    QString director() const;

private:
    InputField* m_phone = nullptr;
    InputField* m_email = nullptr;
    InputField* m_website = nullptr;
    InputField* m_director = nullptr;
};

}  // namespace tav
