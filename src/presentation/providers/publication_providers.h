#pragma once

#include "core/sync/publication_service.h"
#include "platform/state/state.h"

namespace tav {

// Where the publication dialog sends the year's data: the server of the application's settings. Tests
// (and a developer looking at the dialog) point it at a server of their own on this computer.
extern const state::Provider<PublicationServer> publicationServerProvider;

}  // namespace tav
