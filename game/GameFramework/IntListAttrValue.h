#pragma once
// A list of 32-bit integers bound to one string entry of the preference store, stored as the
// elements in decimal joined by "|" ("3|12|5"; the empty list is ""). Assigning the list calls
// the subscribers but does not write the store; Save and every changing operation do.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/GameFramework/AttrChangedEvent.h"

class IntListAttrValue {
public:
    /// Binds `name` with a default in the list format; no store access, no list until Init.
    IntListAttrValue(std::string name, std::string defaultText);

    /// Loads the stored text (Default when absent), keeps its parsable pieces, saves it back.
    void Init();
    /// The held list (empty before Init).
    const std::vector<int>& Value() const;
    /// Whether Init made the list yet.
    bool HasList() const { return m_value.has_value(); }
    /// Replaces the held list and calls the subscribers; the store changes at the next Save.
    void SetValue(std::vector<int> list);
    /// Calls the subscribers with the held list; no store access.
    void Refresh();

    // Changes that save at once
    void Add(int v);
    /// Removes the first element equal to v, if any; saves in either case.
    void Remove(int v);
    void Clear();
    /// Keeps the first occurrence of each element, in order.
    void RemoveDuplicate();
    /// Writes the list under Name, then calls the subscribers with it.
    void Save();

    /// The list format of `list`: "3|12|5".
    static std::string Format(const std::vector<int>& list);
    /// Reads the list format: empty and white-space pieces are skipped, a piece that is not a
    /// 32-bit decimal integer (surrounding white space and a sign allowed) becomes 0.
    static std::vector<int> Parse(std::string_view text);

    std::string Name;     // storage key
    std::string Default;  // list text used by the next Init
    AttrChangedEvent<const std::vector<int>&> onChanged;

private:
    std::vector<int>& held();
    std::optional<std::vector<int>> m_value;
};
