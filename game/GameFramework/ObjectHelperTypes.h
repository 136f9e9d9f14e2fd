#pragma once
// Registers the framework's object-helper components (AnimationEvent, AutoDesactive) with their
// scene-set fields and the operations animation events and delayed calls name.

void registerObjectHelperTypes();
