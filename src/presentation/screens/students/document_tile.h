#pragma once

#include "presentation/widgets/buttons/painted_button.h"

#include <QIcon>

namespace tav {

// One document of the document dialog's list: its icon on pale blue, its name and, under it in grey,
// what it is for. A click, Enter or Space picks it.
class DocumentTile : public PaintedButton {
    Q_OBJECT

public:
    DocumentTile(const QIcon& icon, const QString& name, const QString& description, QWidget* parent = nullptr);

    QString description() const { return m_description; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int textWidth() const;

    QString m_description;
};

}  // namespace tav
