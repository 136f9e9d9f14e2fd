#pragma once
// The player's A/B bucket: drawn once at the first launch and kept in the preference store for
// good, so that a player never changes bucket.

#include <memory>
#include <string>

#include "game/GameFramework/IntAttrValue.h"

class ABTest {
public:
    /// Binds the bucket to `name` (default 0), re-seeds the shared generator from the clock's
    /// millisecond part, draws, and loads: a first launch stores the draw (1 for a draw of 0.5 or
    /// more), later launches read the stored bucket back.
    void Init(const std::string& name);

    /// Bucket A: the stored value is 0.
    bool A() const { return Stored() == 0; }
    /// Bucket B: the stored value is not 0.
    bool B() const { return Stored() != 0; }

private:
    int Stored() const { return m_value ? m_value->Value() : 0; }
    std::unique_ptr<IntAttrValue> m_value;
};
