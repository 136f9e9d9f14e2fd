#include "game/GameFramework/StringAttrValue.h"

#include <utility>

#include "game/GameFramework/AttrStore.h"

StringAttrValue::StringAttrValue(std::string name, std::string defaultValue)
    : Name(std::move(name)), Default(std::move(defaultValue)) {}

void StringAttrValue::Init() {
    std::string loaded = attr_store::getString(Name, Default);
    m_value = loaded;
    SetValue(loaded);
}

void StringAttrValue::SetValue(const std::string& value) {
    // A copy: a subscriber that assigns again must not change what the later subscribers see.
    std::string v = value;  // NOLINT(performance-unnecessary-copy-initialization): the copy is the point
    m_value = v;
    attr_store::setString(Name, v);
    onChanged.Invoke(v);
}

void StringAttrValue::Refresh() { onChanged.Invoke(m_value); }
