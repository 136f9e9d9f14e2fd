#pragma once
// A 32-bit integer bound to one integer entry of the preference store. Assigning the value writes
// the store at once (also when the value is unchanged), then calls the subscribers.

#include <string>

#include "game/GameFramework/AttrChangedEvent.h"

class IntAttrValue {
public:
    /// Binds `name` with `defaultValue`; touches neither the store nor the value (0 until Init).
    IntAttrValue(std::string name, int defaultValue);

    /// Loads the stored entry (Default when absent), writes it back and calls the subscribers.
    void Init();
    /// The value in memory; never reads the store.
    int Value() const { return m_value; }
    /// Keeps `value`, writes it under Name, then calls the subscribers with it.
    void SetValue(int value);
    /// Calls the subscribers with the current value; no store access.
    void Refresh();

    std::string Name;  // storage key
    int Default;       // used by the next Init
    AttrChangedEvent<int> onChanged;

private:
    int m_value = 0;
};
