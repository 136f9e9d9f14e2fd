#pragma once
// One level of the catalogue: the template a level is built from and the car skin offered after
// it. Entry i of the catalogue is level number i + 1.

#include <string>

namespace engine {
class FieldReader;
}

struct LevelData {
    int LevelID = 0;        // identifier of the level; carried, not read by the game
    std::string World;      // grouping label; carried, not read
    std::string Folder;     // folder label; carried, not read
    std::string Name;       // the level template is "Level/" + Name
    int RewardCarSkin = 0;  // skin id the skin-reward screen offers after this level

    /// The template path of this level: "Level/" + Name.
    std::string TemplatePath() const { return "Level/" + Name; }

    bool operator==(const LevelData&) const = default;
};

/// {"LevelID": 1, "World": "w1", "Folder": "f1", "Name": "Level_1", "RewardCarSkin": 2}; missing
/// members keep their defaults.
void readField(const engine::FieldReader& r, LevelData& out);
