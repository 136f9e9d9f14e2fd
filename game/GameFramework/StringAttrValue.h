#pragma once
// A string bound to one string entry of the preference store. Assigning writes the store at once,
// then calls the subscribers.

#include <string>

#include "game/GameFramework/AttrChangedEvent.h"

class StringAttrValue {
public:
    /// Binds `name` with `defaultValue`; touches neither the store nor the value (empty until Init).
    StringAttrValue(std::string name, std::string defaultValue);

    /// Loads the stored entry (Default when absent), writes it back and calls the subscribers.
    void Init();
    const std::string& Value() const { return m_value; }
    /// Keeps `value`, writes it under Name, then calls the subscribers with it.
    void SetValue(const std::string& value);
    /// Calls the subscribers with the current value; no store access.
    void Refresh();

    std::string Name;     // storage key
    std::string Default;  // used by the next Init
    AttrChangedEvent<const std::string&> onChanged;

private:
    std::string m_value;
};
