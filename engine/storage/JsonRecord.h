#pragma once
// The JSON writer and reader for plain records (see JsonFields for how a record lists its
// fields). Written text has the fields in declaration order and no white space; reading matches
// members by name, reads missing numbers and booleans as 0 and false (strings as empty, lists as
// empty), ignores members it does not know, and reports bad text as a result, never by throwing.

#include <memory>
#include <string>
#include <string_view>

#include "engine/storage/JsonFields.h"

namespace engine {

/// What reading a record from text gave.
class JsonReadResult {
public:
    enum class Status { Read, Empty, Error };

    static JsonReadResult read() { return JsonReadResult(Status::Read, {}); }
    static JsonReadResult empty() { return JsonReadResult(Status::Empty, {}); }
    static JsonReadResult failed(std::string message) { return JsonReadResult(Status::Error, std::move(message)); }

    Status status() const { return m_status; }
    /// The record was filled from the text.
    bool ok() const { return m_status == Status::Read; }
    /// The text held nothing (empty, white space or null); the record is untouched.
    bool isEmpty() const { return m_status == Status::Empty; }
    /// The text is not JSON or not an object; error() says why; the record is untouched.
    bool failed() const { return m_status == Status::Error; }
    const std::string& error() const { return m_error; }

private:
    JsonReadResult(Status status, std::string error) : m_status(status), m_error(std::move(error)) {}
    Status m_status;
    std::string m_error;
};

class JsonRecord {
public:
    /// The JSON text of `record`: one object, fields in declaration order, no white space.
    template <class R>
    static std::string write(const R& record) {
        std::string out;
        JsonFields fields(&out);
        // Writing only reads the fields; describe() takes them by reference for both directions.
        fields.visit(const_cast<R&>(record));
        return out;
    }

    /// Fills `record` from `text`. On success every field is set: from its member, or to the
    /// zero of its type when the member is missing or of another JSON type.
    template <class R>
    static JsonReadResult read(std::string_view text, R& record) {
        JsonReadResult result = JsonReadResult::empty();
        auto root = parseObject(text, result);
        if (!root) return result;
        JsonFields fields(root.get());
        fields.visit(record);
        return JsonReadResult::read();
    }

private:
    // The parsed top-level object, or null with `result` saying why. A shared pointer keeps the
    // JSON library's definition out of this header.
    static std::shared_ptr<const nlohmann::json> parseObject(std::string_view text, JsonReadResult& result);
};

}  // namespace engine
