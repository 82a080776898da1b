#pragma once

#include "data/models/access_code_model.h"
#include "data/models/student_model.h"
#include "data/models/teacher_model.h"
#include "platform/state/state.h"
#include "presentation/screens/portal/portal_holder.h"

#include <QHash>
#include <QObject>
#include <QString>

#include <optional>
#include <vector>

namespace tav {

// What each row of the access codes table shows beyond the holder's own record: the holder's valid code
// of the year (codeForTargetProvider), a guardian's pupils (siblingsProvider) or a teacher's load
// (teacherWorkloadProvider). The entries of a holder are read and watched only once the holder's row is
// drawn, so that a school of 1,400 guardians costs the dozen rows on screen, not 2,800 queries. When any
// watched entry changes, every row is read again as it is drawn next (changed()).
class HolderDetails : public QObject {
    Q_OBJECT
public:
    struct Details {
        std::optional<AccessCode> code;
        std::vector<StudentModel> children;
        std::optional<TeacherWorkload> load;  // none while unknown
    };

    HolderDetails(state::Container& container, QObject* parent = nullptr);

    const Details& of(const PortalHolder& holder);

signals:
    void changed();

private:
    state::Watcher m_watch;
    QHash<QString, Details> m_read;  // by holder id, since the last change
};

}  // namespace tav
