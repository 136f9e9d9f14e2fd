/*
 * Fills a level record from template data, one optional member at a time.
 */
#include "game/gameplay/LevelData.h"

#include "engine/core/FieldReader.h"

void readField(const engine::FieldReader& r, LevelData& out) {
    // Resets first, so nothing of the old record survives: {"Name": "Level_3"} leaves LevelID 0,
    // and a value that is no object leaves all defaults.
    out = LevelData{};
    if (!r.isObject()) {
        r.error("expected a level record {\"LevelID\", \"World\", \"Folder\", \"Name\", \"RewardCarSkin\"}");
        return;
    }
    if (r.has("LevelID")) engine::readField(r.member("LevelID"), out.LevelID);
    if (r.has("World")) engine::readField(r.member("World"), out.World);
    if (r.has("Folder")) engine::readField(r.member("Folder"), out.Folder);
    if (r.has("Name")) engine::readField(r.member("Name"), out.Name);
    if (r.has("RewardCarSkin")) engine::readField(r.member("RewardCarSkin"), out.RewardCarSkin);
}
