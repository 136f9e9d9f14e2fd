#pragma once
// One entry of an ordered ad list: a network adapter and the index of the ad unit within that
// adapter's units for the format (from 0).

#include <cstdint>
#include <memory>

class AdBase;

struct AdShow {
    std::shared_ptr<::AdBase> AdBase;
    std::int32_t IdIdx = 0;
};
