/*
 * Answers bounds-checked lookups in the level list and checks the list when it is loaded. The
 * check only logs: faulty entries stay in place, so indices keep matching level numbers.
 */
#include "game/gameplay/LevelTable_LevelDatas.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

std::optional<LevelData> LevelTable_LevelDatas::Entry(int index) const {
    if (index < 0 || index >= Count()) return std::nullopt;
    return LevelDatas[static_cast<size_t>(index)];
}

std::optional<int> LevelTable_LevelDatas::IndexOfLevel(int levelNumber) const {
    // With 10 entries, level 1 gives 0 and level 10 gives 9, while 0 and 11 give nothing; the
    // caller must then choose an entry itself.
    if (levelNumber < 1 || levelNumber > Count()) return std::nullopt;
    return levelNumber - 1;
}

void LevelTable_LevelDatas::onLoaded() {
    const std::string where = "level catalogue " + assetPath() + ": ";
    if (Count() < 3) {
        engine::Log::warning(where + "holds " + std::to_string(Count()) +
                             " entries; levels past the end need at least three");
    }
    // There may be no current world at load time; the template check is then skipped, but empty
    // names are still reported.
    engine::World* world = engine::World::currentOrNull();
    for (int i = 0; i < Count(); ++i) {
        const LevelData& d = LevelDatas[static_cast<size_t>(i)];
        if (d.Name.empty()) {
            engine::Log::warning(where + "entry " + std::to_string(i) + " has no template name");
        } else if (world && !world->assets().exists(d.TemplatePath())) {
            engine::Log::warning(where + "entry " + std::to_string(i) + " names the missing template " +
                                 d.TemplatePath());
        }
    }
}

void LevelTable_LevelDatas::Bind(engine::TypeRegistry& registry) {
    registry.asset<LevelTable_LevelDatas>("LevelTable_LevelDatas")
        .field("LevelDatas", &LevelTable_LevelDatas::LevelDatas);
}
