#pragma once
// Registers the gameplay data assets (GameConfig, LevelTable_LevelDatas) and the level
// components (Level, Player, Env) with their fields.

void registerGameplayDataTypes();
