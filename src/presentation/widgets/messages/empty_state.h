#pragma once

#include <QIcon>
#include <QWidget>

class QLabel;
class QPushButton;

namespace tav {

// What a screen shows in place of an empty list: a large grey icon, a bold line, a grey explanatory line
// and, when the user may create, a filled create button, all centred.
//
//   auto* empty = new EmptyState(groupIcon, QStringLiteral("Aucun élève inscrit"),
//                                QStringLiteral("Commencez par inscrire votre premier élève."), this);
//   if (canWrite) connect(empty->setAction(QStringLiteral("Inscrire un élève"), plusIcon), &QPushButton::clicked, ...);
//   empty->setTexts(QStringLiteral("Créez d'abord vos classes"), QStringLiteral("Un élève doit ..."));   // in place
//
// The small grey line that some lists show instead ("Aucun élève", "Aucune famille en retard") is
// EmptyState::note(text).
// Children: "emptyStateIcon", "emptyStateTitle", "emptyStateText", "emptyStateAction". objectName "emptyState".
class EmptyState : public QWidget {
    Q_OBJECT
public:
    EmptyState(const QIcon& icon, const QString& title, const QString& text = {}, QWidget* parent = nullptr);

    // A centred grey line of text, objectName "emptyNote".
    static QLabel* note(const QString& text, QWidget* parent = nullptr);

    void setTexts(const QString& title, const QString& text);
    void setIcon(const QIcon& icon);
    // Adds (or relabels) the filled create button and returns it; removeAction() takes it away.
    QPushButton* setAction(const QString& label, const QIcon& icon = {});
    void removeAction();
    QPushButton* action() const { return m_action; }
    QString title() const;
    QString text() const;

private:
    QLabel* m_icon;
    QLabel* m_title;
    QLabel* m_text;
    QPushButton* m_action = nullptr;
    QIcon m_iconSource;
};

}  // namespace tav
