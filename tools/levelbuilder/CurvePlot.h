#pragma once
// The curve as a picture: win rate (left axis, 0–100 %) and mean value (right axis, 2 to 2048 on
// a log scale) per level, one colour per skill, and the value each level makes possible in grey.
// Drawn on the CPU with SDL2 (software renderer), labelled with SDL2_ttf, written with SDL2_image.

#include <filesystem>
#include <string>
#include <vector>

#include "LevelReport.h"

namespace levels {

/// Writes the PNG; false with `why` set when it cannot.
bool plotCurve(const std::vector<SkillTable>& tables, const std::filesystem::path& file, std::string& why);

}  // namespace levels
