/*
 * Forwards the frame's start to the service's update, where continuations run.
 */
#include "services/remoteconfig/RemoteConfigSystem.h"

#include "services/remoteconfig/RemoteConfigService.h"

namespace services {

void RemoteConfigSystem::frameStart() { m_service.update(); }

}  // namespace services
