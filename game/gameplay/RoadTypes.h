#pragma once
// Registers the road's component types: the player ball, number balls, traps, custom gravity,
// bridges and the goal with its holes; and the number balls' generated meshes and texture.

void registerRoadTypes();
