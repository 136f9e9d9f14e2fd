#pragma once
// The hall: the list of levels (a cell per level from up to kLevelsBefore levels before the
// profile's level to a little past it) and the settings button. A tapped cell of a level already reached starts that
// level.

#include "engine/core/FieldReader.h"
#include "engine/core/ObjectRef.h"
#include "engine/ui/PointerHandler.h"
#include "game/screens/UIScreen.h"

class MainScreen : public UIScreen, public engine::PointerHandler {
public:
    static constexpr int kLevelsBefore = 120;    // cells at most before the profile's level
    static constexpr int kMaxExtraLevels = 100;  // ExtraLevels beyond this count as this
    static constexpr int kMaxColumns = 20;       // Columns beyond this count as this

    /// Registers the type with its template fields and named operations (the folder's
    /// registration call collects these).
    static void Bind(engine::TypeRegistry& registry);

    /// Cleared by the screen manager when a run is shown; nothing else reads it.
    bool NeedClickToStart = false;

    // Scene-set
    engine::ObjectRef Levels;               // parent of the level cells
    engine::TemplateRef LevelItemTemplate;  // one cell (a LevelItem)
    int ExtraLevels = 6;                    // cells shown past the profile's level
    int Columns = 4;                        // cells per row
    float CellSize = 220.0f;                // reference pixels between cell centres

    /// Button-less settings overlay.
    void ClickSetting();
    /// Plays level lv if it is at most the profile's level; a higher lv is ignored.
    void OnClickLevel(int lv);
    /// Builds the cells again for the profile's level.
    void RefreshLevelList();
    void ShowLockLevelToast() {}
    void ToastEnd() {}

    /// A drag over the hall's background scrolls the list up and down.
    void onDrag(const engine::PointerEvent& event) override;
    /// Reference units the list is scrolled by (0: the first row at the top).
    float ScrollOffset() const { return m_scroll; }

protected:
    void onEnable() override;

private:
    void setScroll(float offset);
    float maxScroll() const;

    float m_scroll = 0.0f;
    float m_listTop = 0.0f;  // the list's own anchored y in the template
    bool m_listTopKnown = false;
    int m_rows = 0;
};
