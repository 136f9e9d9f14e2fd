#pragma once
// Registers the effect components: camera shake, pooled items, self-destruction, following,
// billboards, random animation starts and particle tints.

void registerEffectTypes();
