#pragma once

#include "data/models/user_model.h"
#include "presentation/screens/settings/tinted_panel.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QWidget>

class QLabel;

namespace tav {

// What a role may do, shown in the user form for information only (it grants nothing: the shell's
// section filter and the screens decide): "Autorisations du rôle " and the role's label, then five
// capabilities, each with a filled tick when the role has it and a hollow minus in grey when it lacks it.
// Children: "permissionsTitle", "permission_0" to "permission_4". objectName "permissionsPreview".
class PermissionsPreview : public TintedPanel {
    Q_OBJECT
public:
    using Line = QPair<QString, bool>;  // capability, whether the role has it

    explicit PermissionsPreview(UserRole role, QWidget* parent = nullptr);

    // The five capabilities in order, with the role's answer.
    static QList<Line> linesFor(UserRole role);

    void setRole(UserRole role);
    UserRole role() const { return m_role; }
    QString title() const;

private:
    UserRole m_role;
    QLabel* m_title;
    QList<QLabel*> m_icons;
    QList<QLabel*> m_texts;
};

}  // namespace tav
