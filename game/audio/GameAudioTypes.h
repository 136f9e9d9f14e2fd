#pragma once
// Registers the sound and haptics components (AudioManager, VibratorAndroid) with their
// scene-set fields and named operations.

void registerGameAudioTypes();
