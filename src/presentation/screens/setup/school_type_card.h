#pragma once

#include "data/models/school_types.h"

#include "presentation/screens/setup/choice_button.h"

namespace tav {

// A selectable card for one school type: its pictogram, label and description. The checked card has an
// accent border on pale blue, the others a light grey border on white.
class SchoolTypeCard : public ChoiceButton {
    Q_OBJECT

public:
    explicit SchoolTypeCard(SchoolType type, QWidget* parent = nullptr);

    SchoolType type() const { return m_type; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    SchoolType m_type;
};

}  // namespace tav
