#pragma once

#include <QFrame>
#include <QString>

class QLabel;
class QPushButton;
class QToolButton;

namespace tav {

// A bordered box that holds the path of one picture file: a preview, the file name, "Retirer" and
// "Changer" once a file is chosen; "Aucun fichier sélectionné" and "Parcourir" before. The picture is not
// copied, only its path is kept; a file that cannot be read shows a broken-picture sign and keeps its path.
class ImagePicker : public QFrame {
    Q_OBJECT

public:
    explicit ImagePicker(QWidget* parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString& path);

signals:
    void pathChanged(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void pick();
    void refresh();
    void elideName();

    QString m_path;
    QString m_fullName;
    QLabel* m_preview = nullptr;
    QLabel* m_name = nullptr;
    QToolButton* m_remove = nullptr;
    QPushButton* m_browse = nullptr;
};

}  // namespace tav
