#pragma once
// Equality and hash of float ranges for hashed containers, by Min alone: two ranges are equal
// when their Mins differ by less than 0.0001; Max plays no part. The hash is the standard hash of
// Min, so two ranges that are equal only within the tolerance may hash apart: a container then
// keeps both. Use it where Mins are exact copies of one another.
//
//   std::unordered_set<FloatRange, FloatRangeCompare, FloatRangeCompare> seen;

#include <cstddef>

#include "game/GameFramework/FloatRange.h"

struct FloatRangeCompare {
    /// |x.Min − y.Min| < 0.0001.
    static bool Equals(const FloatRange& x, const FloatRange& y);
    /// std::hash of r.Min.
    static std::size_t GetHashCode(const FloatRange& r);

    // The equality-and-hash pair that standard hashed containers call.
    bool operator()(const FloatRange& x, const FloatRange& y) const { return Equals(x, y); }
    std::size_t operator()(const FloatRange& r) const { return GetHashCode(r); }
};
