/*
 * Passes the start of each frame to the SDK's update().
 */
#include "services/social/SocialSystem.h"

#include "services/social/SocialSdk.h"

namespace services {

void SocialSystem::frameStart() { m_sdk.update(); }

}  // namespace services
