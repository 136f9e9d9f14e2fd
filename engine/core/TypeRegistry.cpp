/*
 * Stores what was registered for each type and answers look-ups by name or by C++ type.
 * Registration goes through entry(), and the builders then fill the fields and operations of the
 * TypeInfo it returns. Calls on a component start from its runtime type, so they find what was
 * registered for that exact class.
 */
#include "engine/core/TypeRegistry.h"

#include <exception>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

TypeRegistry& TypeRegistry::instance() {
    static TypeRegistry registry;
    return registry;
}

// Each TypeInfo has its own heap allocation, so the pointers in m_byType and in the builders stay
// valid as the map grows. If a class is registered under two names, look-up by type gives the
// later one.
TypeInfo& TypeRegistry::entry(const std::string& name, std::type_index type) {
    auto it = m_byName.find(name);
    if (it == m_byName.end()) {
        auto info = std::make_unique<TypeInfo>();
        info->name = name;
        it = m_byName.emplace(name, std::move(info)).first;
    }
    m_byType[type] = it->second.get();
    return *it->second;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const {
    auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::find(std::type_index type) const {
    auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second;
}

std::string TypeRegistry::nameOf(const Component& component) const {
    const TypeInfo* info = find(std::type_index(typeid(component)));
    return info ? info->name : typeid(component).name();
}

bool TypeRegistry::hasOperation(const Component& component, std::string_view name) const {
    const TypeInfo* info = find(std::type_index(typeid(component)));
    return info && info->operations.find(name) != info->operations.end();
}

bool TypeRegistry::anyHasOperation(const GameObject& object, std::string_view name) const {
    for (const auto& c : object.components()) {
        if (hasOperation(*c, name)) return true;
    }
    return false;
}

bool TypeRegistry::callOperation(Component& component, std::string_view name, bool logMissing) const {
    const TypeInfo* info = find(std::type_index(typeid(component)));
    // The default iterator only fills the other branch of the conditional; the test below checks
    // info first and so never compares it.
    auto it =
        info ? info->operations.find(name) : std::map<std::string, TypeInfo::Operation, std::less<>>::const_iterator();
    if (!info || it == info->operations.end()) {
        if (logMissing) {
            Log::error("no operation " + std::string(name) + " on " + nameOf(component) + " of " +
                       component.gameObject().name());
        }
        return false;
    }
    try {
        // The void pointer must be made from a Component pointer, because TypeBuilder::self()
        // casts it back to exactly that before going down to the class.
        it->second(static_cast<void*>(&component));
    } catch (const std::exception& e) {
        Log::error("operation " + std::string(name) + " of " + info->name + " failed: " + e.what());
    }
    // True means that the operation was found, even if it threw and the failure was logged.
    return true;
}

// Unlike callOperation(), this lets an exception from the field's reader pass on to the caller.
bool TypeRegistry::setField(const TypeInfo& type, void* object, std::string_view field,
                            const FieldReader& reader) const {
    auto it = type.fields.find(field);
    if (it == type.fields.end()) return false;
    it->second(object, reader);
    return true;
}

}  // namespace engine
