#pragma once
// Registers the advertising components, their scene-set fields and their delayed-call operations.

void registerAdsTypes();
