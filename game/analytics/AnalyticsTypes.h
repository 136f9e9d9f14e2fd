#pragma once
// Registers the analytics components (GAWrapper, Analysis) and their named operations.

void registerAnalyticsTypes();
