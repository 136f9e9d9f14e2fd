/*
 * Keeps an integer in memory, its store entry and its subscribers in step. Init passes the loaded
 * value through SetValue, so an absent entry is created with Default.
 */
#include "game/GameFramework/IntAttrValue.h"

#include <utility>

#include "game/GameFramework/AttrStore.h"

IntAttrValue::IntAttrValue(std::string name, int defaultValue) : Name(std::move(name)), Default(defaultValue) {}

void IntAttrValue::Init() {
    int loaded = attr_store::getInt(Name, Default);
    m_value = loaded;
    SetValue(loaded);
}

void IntAttrValue::SetValue(int value) {
    m_value = value;
    attr_store::setInt(Name, value);
    onChanged.Invoke(value);
}

void IntAttrValue::Refresh() { onChanged.Invoke(m_value); }
