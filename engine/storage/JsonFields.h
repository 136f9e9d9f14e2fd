#pragma once
// The visitor through which a plain record lists its fields for the JSON writer and reader.
//
// A record is a struct with a member `void describe(engine::JsonFields& f)` that names each
// field once, in declaration order:
//
//     struct Save {
//         int Index = 0;
//         bool Used = false;
//         std::vector<Save> SubSaves;
//         void describe(engine::JsonFields& f) {
//             f.field("Index", Index);
//             f.field("Used", Used);
//             f.field("SubSaves", SubSaves);
//         }
//     };
//
// Field kinds: int, 64-bit int, bool, float, double, string, nested records, and lists
// (std::vector) of any of these, including lists of lists (not std::vector<bool>, whose elements
// are not bools). A list that may be absent is a
// std::optional<std::vector<T>>: it is written as an empty array when absent and read as absent
// when the member is missing or not an array. JsonRecord runs the visitor; nothing else needs to.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace engine {

class JsonFields {
public:
    /// True while a record is read from JSON, false while it is written.
    bool reading() const { return m_reading; }

    void field(std::string_view name, int& value) { member(name, value); }
    void field(std::string_view name, std::int64_t& value) { member(name, value); }
    void field(std::string_view name, bool& value) { member(name, value); }
    void field(std::string_view name, float& value) { member(name, value); }
    void field(std::string_view name, double& value) { member(name, value); }
    void field(std::string_view name, std::string& value) { member(name, value); }
    /// A list of values or records.
    template <class T>
    void field(std::string_view name, std::vector<T>& list) {
        member(name, list);
    }
    /// A list that may be absent.
    template <class T>
    void field(std::string_view name, std::optional<std::vector<T>>& list) {
        member(name, list);
    }
    /// A nested record (a type with describe(JsonFields&)).
    template <class R>
    void field(std::string_view name, R& record) {
        member(name, record);
    }

private:
    friend class JsonRecord;
    explicit JsonFields(std::string* out) : m_out(out) {}
    explicit JsonFields(const nlohmann::json* node) : m_reading(true), m_node(node) {}

    // One named member: written as "name":value, read from the member of that name (or from
    // nothing when the member is missing, which reads as the zero of the field's type).
    template <class T>
    void member(std::string_view name, T& value) {
        if (m_reading) {
            const nlohmann::json* parent = m_node;
            m_node = findMember(parent, name);
            visit(value);
            m_node = parent;
        } else {
            writeKey(name);
            visit(value);
        }
    }

    void visit(int& value);
    void visit(std::int64_t& value);
    void visit(bool& value);
    void visit(float& value);
    void visit(double& value);
    void visit(std::string& value);

    template <class T>
    void visit(std::vector<T>& list) {
        if (m_reading) {
            list.clear();
            const nlohmann::json* array = m_node;
            std::size_t n = arraySize(array);
            list.resize(n);
            for (std::size_t i = 0; i < n; ++i) {
                m_node = arrayElement(array, i);
                visit(list[i]);
            }
            m_node = array;
        } else {
            openBracket('[');
            for (T& element : list) {
                separate();
                visit(element);
            }
            closeBracket(']');
        }
    }

    template <class T>
    void visit(std::optional<std::vector<T>>& list) {
        if (m_reading) {
            if (!isArray(m_node)) {
                list.reset();
                return;
            }
            list.emplace();
        } else if (!list) {
            std::vector<T> none;
            visit(none);
            return;
        }
        visit(*list);
    }

    template <class R>
    void visit(R& record) {
        if (m_reading) {
            // A member that is not an object reads as a record whose members are all missing.
            const nlohmann::json* node = m_node;
            if (!isObject(node)) m_node = nullptr;
            record.describe(*this);
            m_node = node;
        } else {
            openBracket('{');
            record.describe(*this);
            closeBracket('}');
        }
    }

    // Writing
    void writeKey(std::string_view name);
    void separate();
    void openBracket(char c);
    void closeBracket(char c);
    // Reading (a null node is a missing member)
    static const nlohmann::json* findMember(const nlohmann::json* object, std::string_view name);
    static std::size_t arraySize(const nlohmann::json* node);
    static const nlohmann::json* arrayElement(const nlohmann::json* array, std::size_t index);
    static bool isArray(const nlohmann::json* node);
    static bool isObject(const nlohmann::json* node);

    bool m_reading = false;
    std::string* m_out = nullptr;
    bool m_needComma = false;
    const nlohmann::json* m_node = nullptr;
};

}  // namespace engine
