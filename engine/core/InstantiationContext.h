#pragma once
// The objects of one template instance by their local ids, so that fields can refer to objects of
// the same template.

#include <map>
#include <string>
#include <string_view>

namespace engine {

class GameObject;

class InstantiationContext {
public:
    explicit InstantiationContext(std::string templatePath) : m_path(std::move(templatePath)) {}

    const std::string& templatePath() const { return m_path; }
    void add(const std::string& id, GameObject* object) { m_objects[id] = object; }
    GameObject* find(std::string_view id) const {
        auto it = m_objects.find(id);
        return it == m_objects.end() ? nullptr : it->second;
    }

private:
    std::string m_path;
    std::map<std::string, GameObject*, std::less<>> m_objects;
};

}  // namespace engine
