/*
 * Keeps a boolean in memory, its integer store entry and its subscribers in step.
 */
#include "game/GameFramework/BoolAttrValue.h"

#include <utility>

#include "game/GameFramework/AttrStore.h"

BoolAttrValue::BoolAttrValue(std::string name, bool defaultValue) : Name(std::move(name)), Default(defaultValue) {}

void BoolAttrValue::Init() {
    bool loaded = attr_store::getInt(Name, Default ? 1 : 0) != 0;
    m_value = loaded;
    // Going through SetValue normalises the entry: a stored 7 loads as true and is rewritten as 1.
    SetValue(loaded);
}

void BoolAttrValue::SetValue(bool value) {
    m_value = value;
    attr_store::setInt(Name, value ? 1 : 0);
    onChanged.Invoke(value);
}

void BoolAttrValue::Refresh() { onChanged.Invoke(m_value); }
