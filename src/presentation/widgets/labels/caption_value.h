#pragma once

#include "presentation/theme/style_roles.h"

#include <QColor>
#include <QWidget>

class QLabel;

namespace tav {

// A small figure: a grey caption above a bold value ("Élèves classés" 28, "Total payé" 120 000 FCFA,
// "Matricule établissement"). The value may take a colour of its own (a red "Reste").
//
//   auto* rest = new CaptionValue(QStringLiteral("Reste"), amount + QStringLiteral(" FCFA"), this);
//   rest->setValueColour(remaining > 0 ? theme::error : theme::primary);
//
// Children: "captionValueCaption", "captionValueValue". objectName "captionValue" unless named.
class CaptionValue : public QWidget {
    Q_OBJECT
public:
    CaptionValue(const QString& caption, const QString& value = {}, QWidget* parent = nullptr);

    void setCaption(const QString& caption);
    void setValue(const QString& value);
    QString value() const;
    void setValueColour(const QColor& colour);
    // The value's style (default LargeFigure).
    void setValueStyle(theme::TextStyle style);

private:
    QLabel* m_caption;
    QLabel* m_value;
};

}  // namespace tav
