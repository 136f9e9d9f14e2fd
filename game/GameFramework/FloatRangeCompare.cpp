/*
 * Lets ranges be matched by their lower bound: {1, 2} and {1, 9} are equal.
 */
#include "game/GameFramework/FloatRangeCompare.h"

#include <cmath>
#include <functional>

bool FloatRangeCompare::Equals(const FloatRange& x, const FloatRange& y) { return std::fabs(x.Min - y.Min) < 0.0001f; }

std::size_t FloatRangeCompare::GetHashCode(const FloatRange& r) { return std::hash<float>{}(r.Min); }
