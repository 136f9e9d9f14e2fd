#pragma once
// A boolean bound to one integer entry of the preference store: 1 for true, 0 for false, and any
// non-zero stored integer reads as true. Assigning writes the store at once, then calls the
// subscribers.

#include <string>

#include "game/GameFramework/AttrChangedEvent.h"

class BoolAttrValue {
public:
    /// Binds `name` with `defaultValue`; touches neither the store nor the value (false until Init).
    BoolAttrValue(std::string name, bool defaultValue);

    /// Loads the stored entry (Default when absent), writes it back as 0 or 1, calls the subscribers.
    void Init();
    bool Value() const { return m_value; }
    /// Keeps `value`, writes 1 or 0 under Name, then calls the subscribers with it.
    void SetValue(bool value);
    /// Calls the subscribers with the current value; no store access.
    void Refresh();

    std::string Name;  // storage key
    bool Default;      // used by the next Init
    AttrChangedEvent<bool> onChanged;

private:
    bool m_value = false;
};
