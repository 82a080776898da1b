#pragma once

#include "presentation/screens/setup/wizard_step_page.h"

#include <optional>

namespace tav {

class ColourSwatches;
class InputField;

// Step 1: the school's name, address, city, registration number and colour.
class SchoolIdentityStep : public WizardStepPage {
    Q_OBJECT

public:
    SchoolIdentityStep(const QString& defaultCity, const QString& defaultColour, QWidget* parent = nullptr);

    // The name's own check: shown under the field as soon as it has been edited; it blocks nothing.
    static std::optional<QString> checkName(const QString& text);

    InputField& nameField() const { return *m_name; }
    InputField& addressField() const { return *m_address; }
    InputField& cityField() const { return *m_city; }
    InputField& matriculeField() const { return *m_matricule; }
    ColourSwatches& colours() const { return *m_colours; }

    QString name() const;
    QString address() const;
    QString city() const;
    QString matricule() const;
    QString colour() const;

private:
    InputField* m_name = nullptr;
    InputField* m_address = nullptr;
    InputField* m_city = nullptr;
    InputField* m_matricule = nullptr;
    ColourSwatches* m_colours = nullptr;
};

}  // namespace tav
