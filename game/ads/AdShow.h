#pragma once
// One entry of an ordered ad list: a network adapter and the index of the ad unit within that
// adapter's units for the format (from 0). The manager owns the adapters; entries only name them,
// since an adapter keeps the task it serves and the task keeps its list.

#include <cstdint>
#include <memory>

class AdBase;

struct AdShow {
    std::weak_ptr<::AdBase> AdBase;  // expires only with the manager
    std::int32_t IdIdx = 0;
};
