#pragma once

#include <QWidget>

class QLabel;

namespace tav {

// A caption in small grey medium-weight type above any control (a choice list, a date field, a toggle),
// with an optional grey note under it ("Aucun enseignant enregistré. Ajoutez-les depuis Personnel.").
// The marks screen's "selectors" are this over a ChoiceCombo. Text fields with a check use InputField.
//
//   auto* classe = new LabeledControl(QStringLiteral("Classe"), m_classCombo, this);
//   classe->setNote(teachers.empty() ? QStringLiteral("Aucun enseignant enregistré...") : QString());
//
// Children: "labeledControlLabel", "labeledControlNote". objectName "labeledControl" unless named.
class LabeledControl : public QWidget {
    Q_OBJECT
public:
    LabeledControl(const QString& label, QWidget* control, QWidget* parent = nullptr);

    void setLabel(const QString& label);
    QString label() const;
    // A grey line under the control; an empty text hides it.
    void setNote(const QString& note);
    QWidget* control() const { return m_control; }
    QLabel* labelWidget() const { return m_label; }

private:
    QLabel* m_label;
    QWidget* m_control;
    QLabel* m_note;
};

}  // namespace tav
