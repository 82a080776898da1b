#pragma once

#include <QAbstractButton>
#include <QIcon>

namespace tav {

// One document of the document dialog's list: its icon on pale blue, its name and, under it in grey,
// what it is for. A click, Enter or Space picks it.
class DocumentTile : public QAbstractButton {
    Q_OBJECT

public:
    DocumentTile(const QIcon& icon, const QString& name, const QString& description, QWidget* parent = nullptr);

    QString description() const { return m_description; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int textWidth() const;

    QString m_description;
    bool m_hovered = false;
};

}  // namespace tav
