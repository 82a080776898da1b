#pragma once

#include <QFrame>
#include <QString>

#include <functional>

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

    // The grey text while no file is chosen ("Aucun fichier sélectionné" unless set).
    void setEmptyText(const QString& text);
    // The open-file dialog's filter: PNG and JPEG pictures.
    static QString imageFilter() { return QStringLiteral("Images (*.png *.jpg *.jpeg)"); }
    // Asks for the picture file: its path, or an empty text when the user cancels. By default the
    // system's open-file dialog limited to PNG and JPEG files.
    using Chooser = std::function<QString(QWidget* parent)>;
    void setChooser(Chooser chooser) { m_chooser = std::move(chooser); }

signals:
    void pathChanged(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void pick();
    void refresh();
    void elideName();

    QString m_path;
    QString m_emptyText = QStringLiteral("Aucun fichier sélectionné");
    Chooser m_chooser;
    QString m_fullName;
    QLabel* m_preview = nullptr;
    QLabel* m_name = nullptr;
    QToolButton* m_remove = nullptr;
    QPushButton* m_browse = nullptr;
};

}  // namespace tav
