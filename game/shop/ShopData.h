#pragma once
// The base of the shop's catalogues: a data asset with the list of items (in the derived
// catalogue) and the save record of what the player changed, stored as JSON text in the
// preference store under the catalogue's name. The record is made by Load (through Init) and
// rewritten by Save.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DataAsset.h"
#include "game/shop/ShopItemData.h"

class ShopData : public engine::DataAsset {
public:
    /// The stored record: one entry per item, in list order.
    struct SaveData {
        std::vector<ShopItemData::Save> Datas;
        void describe(engine::JsonFields& f);
    };

    /// Number of items (0 in the base).
    virtual int Count() const { return 0; }
    /// Writes the record of every item under the catalogue's key (nothing in the base).
    virtual void Save() {}
    /// Reads the stored record into the items (nothing in the base).
    virtual void Init() {}
    /// Item `idx` in use, every other not (nothing in the base).
    virtual void SetCurrent(int /*idx*/) {}

    /// Init has run on this catalogue (it runs once per loaded catalogue, see ShopCatalogues).
    bool IsInited() const { return m_inited; }

    /// The record the last Load made.
    const SaveData& SaveRecord() const { return m_save; }

    /// The record stored under `key`: parsed, or an empty one when the text is missing, empty,
    /// not JSON or not of the save's shape (the last two logged once each, with the key named).
    static SaveData ParseSave(std::string_view key, std::string_view text);

protected:
    /// m_save = the record stored under `name` (ParseSave of the store's text, "" when absent).
    void Load(std::string_view name);
    /// m_save = the given records' entries, written as JSON under `name`.
    void WriteSave(std::string_view name, std::vector<ShopItemData::Save> entries);

    /// The catalogue's Init over its item list: the stored record loads into the items by
    /// position, item 0 is always owned, the last item in use (or item 0) becomes the one in
    /// use (a car without a colour in use gets colour 0), and the record is written back from the items.
    template <class Item>
    void InitItems(std::vector<Item>& list, std::string_view name) {
        Load(name);
        int current = -1;
        for (size_t i = 0; i < list.size(); ++i) {
            Item& item = list[i];
            item.Index = static_cast<int>(i);
            if (i < m_save.Datas.size()) item.Load(m_save.Datas[i]);
            if (i == 0) item.Lock = false;
            // A car whose colours no save mentions yet starts with its first colour on.
            if constexpr (requires { item.EnsureColourInUse(); }) item.EnsureColourInUse();
            if (item.Used) current = static_cast<int>(i);
        }
        m_inited = true;
        SetCurrent(current < 0 ? 0 : current);
        Save();
    }
    /// The catalogue's Save over its item list.
    template <class Item>
    void SaveItems(const std::vector<Item>& list, std::string_view name) {
        std::vector<ShopItemData::Save> entries;
        entries.reserve(list.size());
        for (const Item& item : list)
            entries.push_back(item.GetSave());
        WriteSave(name, std::move(entries));
    }
    /// Item `idx` of `list` in use, every other not.
    template <class Item>
    static void SetCurrentIn(std::vector<Item>& list, int idx) {
        for (size_t i = 0; i < list.size(); ++i)
            list[i].Used = static_cast<int>(i) == idx;
    }
    /// Position of the first item of `list` in use, or 0.
    template <class Item>
    static int CurrentIn(const std::vector<Item>& list) {
        for (size_t i = 0; i < list.size(); ++i) {
            if (list[i].Used) return static_cast<int>(i);
        }
        return 0;
    }

    SaveData m_save;
    bool m_inited = false;
};
