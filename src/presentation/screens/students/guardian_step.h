#pragma once

#include "data/models/parent_model.h"

#include <QWidget>

#include <optional>
#include <vector>

class QLabel;
class QPushButton;
class QStackedWidget;

namespace tav {

class ChoiceCombo;
class GuardianList;
class InputField;
class SearchField;

// Step 1 of the enrolment wizard, "Tuteur légal", in its two modes. Search: the guardians found by the
// search field, one card each (the chosen guardian alone while nothing was searched), a card picks its
// guardian, and "Créer un nouveau tuteur" goes to the other mode. New guardian: the guardian's nine fields, and "←
// Chercher un tuteur existant" back. Every entry survives the switches; the step only shows and collects, the wizard
// searches and checks.
//
// Children: "guardianSearch", "guardianList", "guardianEmpty", "guardianCreate", "guardianBack",
// "guardianFirstName", "guardianLastName", "guardianRelationship", "guardianPhone", "guardianPhone2",
// "guardianEmail", "guardianProfession", "guardianIdNumber", "guardianAddress".
class GuardianStep : public QWidget {
    Q_OBJECT

public:
    // What the new-guardian fields hold, as typed.
    struct NewGuardian {
        QString firstName;
        QString lastName;
        ParentRelationship relationship = ParentRelationship::pere;
        QString phone;
        QString phone2;
        QString email;
        QString profession;
        QString idNumber;
        QString address;
    };

    explicit GuardianStep(QWidget* parent = nullptr);

    // The guardians found by the last search.
    void setResults(std::vector<ParentModel> guardians);
    const std::vector<ParentModel>& results() const { return m_results; }
    void setSelected(const std::optional<ParentModel>& guardian);
    const std::optional<ParentModel>& selected() const { return m_selected; }

    bool isNewMode() const { return m_newMode; }
    // Going to the new-guardian mode clears the choice; coming back keeps it cleared.
    void setNewMode(bool on);
    NewGuardian newGuardian() const;

    // The field that takes the focus when the step shows.
    QWidget* firstField() const;

signals:
    // Each change of the search text, as typed.
    void searchEdited(const QString& text);

private:
    QWidget* buildSearchPage();
    QWidget* buildNewPage();
    void refreshList();

    QStackedWidget* m_pages;
    SearchField* m_search;
    GuardianList* m_list;
    QLabel* m_empty;
    QPushButton* m_create;
    QPushButton* m_back;
    InputField* m_firstName;
    InputField* m_lastName;
    ChoiceCombo* m_relationship;
    InputField* m_phone;
    InputField* m_phone2;
    InputField* m_email;
    InputField* m_profession;
    InputField* m_idNumber;
    InputField* m_address;
    std::vector<ParentModel> m_results;
    std::optional<ParentModel> m_selected;
    bool m_newMode = false;
};

}  // namespace tav
