/*
 * Holds a list in memory and mirrors it as text in the store. The changing operations edit the
 * list, then call Save, which writes the formatted text and hands over to Refresh to notify the
 * subscribers. Init should run first: an operation that finds no list logs a warning, starts from
 * an empty one and saves that result over the stored entry.
 */
#include "game/GameFramework/IntListAttrValue.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "engine/core/Log.h"
#include "game/GameFramework/AttrStore.h"
#include "game/GameFramework/DecimalText.h"

namespace {

bool isBlank(std::string_view s) {
    for (char c : s) {
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v') return false;
    }
    return true;
}

// Value() returns a reference, so the case without a list needs an object that outlives the call.
const std::vector<int> kNoList;

}  // namespace

IntListAttrValue::IntListAttrValue(std::string name, std::string defaultText)
    : Name(std::move(name)), Default(std::move(defaultText)) {}

std::vector<int> IntListAttrValue::Parse(std::string_view text) {
    std::vector<int> out;
    size_t start = 0;
    for (;;) {
        size_t bar = text.find('|', start);
        std::string_view piece = text.substr(start, bar == std::string_view::npos ? text.npos : bar - start);
        // Blank pieces vanish while other unreadable ones keep their place as 0: "3| |x|5" gives
        // 3, 0, 5.
        if (!isBlank(piece)) out.push_back(parseDecimalInt(piece).value_or(0));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    return out;
}

std::string IntListAttrValue::Format(const std::vector<int>& list) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) {
        if (i) out.push_back('|');
        out += std::to_string(list[i]);
    }
    return out;
}

void IntListAttrValue::Init() {
    m_value.emplace();
    *m_value = Parse(attr_store::getString(Name, Default));
    Save();
}

const std::vector<int>& IntListAttrValue::Value() const { return m_value ? *m_value : kNoList; }

std::vector<int>& IntListAttrValue::held() {
    if (!m_value) {
        engine::Log::warning("the list value " + Name + " was changed before Init; it starts empty");
        m_value.emplace();
    }
    return *m_value;
}

void IntListAttrValue::SetValue(std::vector<int> list) {
    // This also creates the list when Init has not run, so held() gives no warning afterwards.
    m_value = std::move(list);
    Refresh();
}

void IntListAttrValue::Refresh() {
    // A copy: a subscriber that changes the list must not change what the later subscribers see.
    std::vector<int> snapshot = Value();
    onChanged.Invoke(snapshot);
}

void IntListAttrValue::Add(int v) {
    held().push_back(v);
    Save();
}

void IntListAttrValue::Remove(int v) {
    std::vector<int>& list = held();
    auto it = std::find(list.begin(), list.end(), v);
    if (it != list.end()) list.erase(it);
    Save();
}

void IntListAttrValue::Clear() {
    held().clear();
    Save();
}

void IntListAttrValue::RemoveDuplicate() {
    std::vector<int> distinct;
    std::unordered_set<int> seen;
    for (int v : held()) {
        // insert reports true only for a value not seen before, so 3, 5, 3, 7, 5 becomes 3, 5, 7.
        if (seen.insert(v).second) distinct.push_back(v);
    }
    m_value = std::move(distinct);
    Save();
}

void IntListAttrValue::Save() {
    // The store is written before the subscribers are called, so one that reads the entry finds
    // the new text.
    attr_store::setString(Name, Format(held()));
    Refresh();
}
