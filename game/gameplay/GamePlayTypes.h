#pragma once
// Registers the game controller and the touch surface for scenes.
void registerGamePlayTypes();
