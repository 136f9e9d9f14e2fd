#include "app/TypeRegistration.h"

#include "engine/render/RenderTypes.h"

namespace app {

void registerAllTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // Each subsystem adds its own register call here as it lands.
    engine::registerRenderTypes();
}

}  // namespace app
