#pragma once
// The one place that maps text to C++: every component type and data-asset type registers its
// name, its scene-set fields and its named operations (for button calls, delayed calls, messages
// and animation events) once, at start-up. Each class binds itself beside its own code, and its
// folder's registration call (registerUiTypes() and the like) calls the Binds:
//
//   void Door::Bind(TypeRegistry& registry) {    // in Door.cpp
//       registry.component<Door>("Door")
//           .field("speed", &Door::speed)
//           .field("hinge", &Door::hinge)
//           .operation("Open", &Door::open);
//   }
//
// A name that a template uses and the registry lacks is logged where the template is read;
// engine/core/ContentCheck.h turns those lines into a failing check.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/DataAsset.h"
#include "engine/core/FieldReader.h"

namespace engine {

class GameObject;

struct TypeInfo {
    using FieldSetter = std::function<void(void* object, const FieldReader& reader)>;
    using Operation = std::function<void(void* object)>;

    std::string name;
    bool isComponent = false;
    std::function<std::unique_ptr<Component>()> makeComponent;
    std::function<std::shared_ptr<DataAsset>()> makeAsset;
    // `object` points at the Component or DataAsset base of the instance.
    std::map<std::string, FieldSetter, std::less<>> fields;
    std::map<std::string, Operation, std::less<>> operations;
};

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : m_info(&info) {}

    /// A scene-set field read with the readField overload for its type. The member may belong to
    /// a base class of T.
    template <class M, class C>
    TypeBuilder& field(const std::string& name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        m_info->fields[name] = [member](void* object, const FieldReader& r) {
            readField(r, static_cast<C*>(self(object))->*member);
        };
        return *this;
    }
    /// A field with its own reader.
    TypeBuilder& field(const std::string& name, std::function<void(T&, const FieldReader&)> reader) {
        m_info->fields[name] = [reader](void* object, const FieldReader& r) { reader(*self(object), r); };
        return *this;
    }
    /// A parameterless operation callable by name.
    TypeBuilder& operation(const std::string& name, void (T::*fn)()) {
        m_info->operations[name] = [fn](void* object) { (self(object)->*fn)(); };
        return *this;
    }

private:
    static T* self(void* object) {
        if constexpr (std::is_base_of_v<Component, T>) {
            return static_cast<T*>(static_cast<Component*>(object));
        } else {
            return static_cast<T*>(static_cast<DataAsset*>(object));
        }
    }
    TypeInfo* m_info;
};

class TypeRegistry {
public:
    static TypeRegistry& instance();

    /// Registers (or extends) a component type. Registering a name twice keeps one entry.
    template <class T>
    TypeBuilder<T> component(const std::string& name) {
        static_assert(std::is_base_of_v<Component, T>);
        TypeInfo& info = entry(name, std::type_index(typeid(T)));
        info.isComponent = true;
        if constexpr (std::is_default_constructible_v<T>) {
            info.makeComponent = [] { return std::unique_ptr<Component>(new T()); };
        }
        return TypeBuilder<T>(info);
    }
    /// Registers (or extends) a data-asset type.
    template <class T>
    TypeBuilder<T> asset(const std::string& name) {
        static_assert(std::is_base_of_v<DataAsset, T>);
        TypeInfo& info = entry(name, std::type_index(typeid(T)));
        info.makeAsset = [] { return std::shared_ptr<DataAsset>(new T()); };
        return TypeBuilder<T>(info);
    }

    const TypeInfo* find(std::string_view name) const;
    const TypeInfo* find(std::type_index type) const;
    /// The registered name of a component's type, or its C++ name when unregistered.
    std::string nameOf(const Component& component) const;

    /// Calls the operation `name` of the component; false (and a log line) when it has none.
    bool callOperation(Component& component, std::string_view name, bool logMissing = true) const;
    bool hasOperation(const Component& component, std::string_view name) const;
    /// Whether any component of the object has the operation (what a message to it would reach).
    bool anyHasOperation(const GameObject& object, std::string_view name) const;
    /// Applies one field by name; false when the type has no such field.
    bool setField(const TypeInfo& type, void* object, std::string_view field, const FieldReader& reader) const;

private:
    TypeInfo& entry(const std::string& name, std::type_index type);
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> m_byName;
    std::unordered_map<std::type_index, TypeInfo*> m_byType;
};

}  // namespace engine
