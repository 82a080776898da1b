/*
 * Supplies the server the publication dialog sends to, read from the application's settings.
 */
#include "presentation/providers/publication_providers.h"

namespace tav {

const state::Provider<PublicationServer> publicationServerProvider{
    [](state::Ref&) { return PublicationServer::fromSettings(); }};

}  // namespace tav
