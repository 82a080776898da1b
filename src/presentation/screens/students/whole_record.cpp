/*
 * Fetches one pupil's stored record by id, and turns both a missing pupil and a thrown read error
 * into an error bar on the screen.
 */
#include "presentation/screens/students/whole_record.h"

#include "presentation/providers/repository_providers.h"
#include "presentation/widgets/messages/message_bars.h"

#include <exception>

namespace tav {

std::optional<StudentModel> readWholeRecord(QWidget* screen, state::Container& container, const QString& id) {
    try {
        std::optional<StudentModel> pupil = container.read(studentRepositoryProvider).getById(id);
        if (!pupil) MessageBars::showError(screen, QStringLiteral("Élève introuvable"));
        return pupil;
    } catch (...) {
        // Any exception is caught here, so callers only ever get an empty optional.
        MessageBars::showError(screen, state::AsyncError(std::current_exception()).message());
        return std::nullopt;
    }
}

}  // namespace tav
