#pragma once

#include "data/models/school_config_model.h"
#include "platform/state/state.h"
#include "presentation/screens/settings/scrolling_form_dialog.h"

class QCheckBox;

namespace tav {

class ChoiceCombo;
class ColourSwatches;
class ErrorBox;
class ImagePicker;
class InputField;

// "Modifier l'établissement": everything the setup wizard recorded but the academic year, the currency
// and the interface language, in the sections "Identité", "Coordonnées", "Documents officiels",
// "Portail en ligne" and "Année scolaire" (read only). "Enregistrer" needs a name and a director, trims
// every text, stores an emptied website or picture as none, and answers true once the settings are
// written; "Annuler" and the close cross answer "cancelled", a click outside "dismissed".
// Children: "schoolNameField", "schoolMatriculeField", "schoolTypeCombo", "logoImagePicker",
// "colourSwatches", "schoolAddressField", "schoolCityField", "schoolPhoneField", "schoolEmailField",
// "schoolWebsiteField", "schoolDirectorField", "signaturePicker", "sealPicker", "hideGradesCheck",
// "schoolYearNote", "schoolFormError", "schoolFormCancel", "schoolFormSave". objectName "schoolFormDialog".
class SchoolFormDialog : public ScrollingFormDialog {
    Q_OBJECT
public:
    SchoolFormDialog(state::Container& container, SchoolConfigModel config, QWidget* parent = nullptr);

    // The first required field left blank; none when both are filled.
    static std::optional<QString> check(const QString& name, const QString& director);

    // The settings as the form would store them, given when they are saved.
    SchoolConfigModel edited(const QDateTime& now) const;

    ErrorBox& errorBox() const { return *m_error; }
    BusyButton& saveButton() const { return *submitButton(); }

protected:
    void submit() override;

private:
    void addIdentity(QVBoxLayout* form);
    void addContact(QVBoxLayout* form);
    void addDocuments(QVBoxLayout* form);
    void addPortal(QVBoxLayout* form);
    void addYear(QVBoxLayout* form);
    InputField* field(const QString& label, const QString& hint, const QString& name, const QString& text);
    ImagePicker* picker(const QString& label, const QString& name, const std::optional<QString>& path,
                        QVBoxLayout* into);
    QLabel* heading(const QString& text);
    QLabel* note(const QString& text);

    state::Container& m_container;
    SchoolConfigModel m_config;
    InputField* m_name;
    InputField* m_matricule;
    ChoiceCombo* m_type;
    ImagePicker* m_logoImage;
    ColourSwatches* m_colours;
    InputField* m_address;
    InputField* m_city;
    InputField* m_phone;
    InputField* m_email;
    InputField* m_website;
    InputField* m_director;
    ImagePicker* m_signature;
    ImagePicker* m_seal;
    QCheckBox* m_hideGrades;
    ErrorBox* m_error;
};

}  // namespace tav
