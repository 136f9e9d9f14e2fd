// Templates: any text saved as a template builds objects of the game's registered types or logs
// why not; nesting, self-inclusion and wrong-typed members end with an error, never a crash.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "app/TypeRegistration.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {

std::filesystem::path assetRoot() {
    static const std::filesystem::path root = [] {
        auto dir = std::filesystem::temp_directory_path() / ("twofold-fuzz-template-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        return dir;
    }();
    return root;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    app::registerAllTypes();
    engine::Log::setEcho(false);  // the errors are expected; printing them only slows the run
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    {
        std::ofstream out(assetRoot() / "Fuzz.json", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    engine::WorldOptions options;
    options.assetRoot = assetRoot();
    engine::World world(options);
    // Built with its hooks suspended, as a template is read; the world's shutdown frees it all.
    world.instantiate("Fuzz");
    return 0;
}
