/*
 * Advances each simulated ad network once per frame, in list order.
 */
#include "services/adnetworks/AdSandboxSystem.h"

#include "services/adnetworks/AdSandbox.h"

namespace services {

void AdSandboxSystem::frameStart() {
    for (AdSandbox* s : m_sandboxes)
        s->update();
}

}  // namespace services
