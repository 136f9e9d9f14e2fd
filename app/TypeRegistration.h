#pragma once

namespace app {

/// Registers every component and data-asset type of the engine and the game with the
/// TypeRegistry, once, so that scenes and templates can name them.
void registerAllTypes();

}  // namespace app
