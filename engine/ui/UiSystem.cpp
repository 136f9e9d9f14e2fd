/*
 * Keeps the interface laid out for the current screen and routes fingers to the components that
 * handle them. A change of screen size, insets or bottom strip refits the safe areas and then lays
 * out; layout also runs at frame start, before a press is resolved, before a tap is decided and
 * before drawing. A press is resolved by raycast, climbs to the nearest handler and is recorded
 * under its pointer id. Moves and the release work from that record, and only the tap check casts
 * again. Layout, raycasts and look-ups by path share one canvas order.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <charconv>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/RaycastTarget.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeArea.h"
#include "engine/ui/TouchSurface.h"
#include "engine/ui/UiPainter.h"

namespace engine {
namespace {

// The walk goes all the way up, since a canvas may sit several levels below another. It does not
// ask whether the canvas found above is enabled.
bool isCanvasRoot(const Canvas& canvas) {
    if (!canvas.isActiveAndEnabled()) return false;
    for (const Transform* t = canvas.transform().parent(); t; t = t->parent()) {
        if (t->gameObject().getComponent<Canvas>()) return false;  // a nested canvas draws with its root
    }
    return true;
}

// One willing target among the components is enough. Whether a target currently wants the pointer
// is left to its takesPointer.
bool hasRaycastTarget(const GameObject& object) {
    for (const auto& c : object.components()) {
        if (auto* r = dynamic_cast<const RaycastTarget*>(c.get()); r && r->takesPointer()) return true;
    }
    return false;
}

// Topmost first: children (last drawn on top) before their parent. Each element is laid out once,
// inside its parent's rectangle, on the way down.
GameObject* raycastTree(GameObject& object, const glm::vec2& position, const glm::mat4& parentMatrix,
                        const UiRect& parentRect) {
    // An enabled group that does not block raycasts removes the whole subtree from the search,
    // children included, so the point falls through to whatever lies behind.
    for (CanvasGroup* g : object.getComponents<CanvasGroup>()) {
        if (g->enabled() && !g->blocksRaycasts) return nullptr;
    }
    RectTransform* rect = object.getComponent<RectTransform>();
    // An object without a RectTransform hands its children an empty rectangle at the origin. It
    // cannot be hit itself, but its children still can.
    UiRect own = rect ? rect->layoutIn(parentRect) : UiRect{};
    glm::mat4 matrix = parentMatrix * object.transform().localMatrix();
    const auto& children = object.transform().children();
    // Children are searched without testing the parent's rectangle first, so a child that sticks
    // out of its parent can still be hit there.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        GameObject& child = (*it)->gameObject();
        if (!child.activeSelf()) continue;
        if (GameObject* hit = raycastTree(child, position, matrix, own)) return hit;
    }
    if (!rect || !hasRaycastTarget(object)) return nullptr;
    // The point is brought into the element's own space instead of moving the rectangle to the
    // screen, so a turned or scaled element is tested exactly with a plain upright rectangle.
    return own.contains(RectTransform::toLocal(matrix, position)) ? &object : nullptr;
}

PointerEvent eventOf(PointerEvent::Kind kind, int id, glm::vec2 position, glm::vec2 pressPosition, glm::vec2 delta) {
    PointerEvent e;
    e.kind = kind;
    e.pointerId = id;
    e.position = position;
    e.pressPosition = pressPosition;
    e.delta = delta;
    return e;
}

// Hidden parts of the interface are skipped: they are laid out again on the first pass after
// they show, and anything that asks a rectangle where it is lays it out on the spot.
// `insideRect`: the parent is a rectangle, so this cannot be a canvas placed on the screen.
void layoutTree(GameObject& object, const UiRect& parentRect, bool insideRect) {
    RectTransform* rect = object.getComponent<RectTransform>();
    // A root canvas arrives with insideRect false and takes layoutIn. The same happens below an
    // object without a RectTransform, whose children also get an empty parent rectangle.
    UiRect own = !rect ? UiRect{} : insideRect ? rect->layoutInParent(parentRect) : rect->layoutIn(parentRect);
    for (Transform* child : object.transform().children()) {
        if (child->gameObject().activeSelf()) layoutTree(child->gameObject(), own, rect != nullptr);
    }
}

}  // namespace

UiSystem::UiSystem(World& world) : m_world(world) { m_world.addSystem(this); }

UiSystem::~UiSystem() { m_world.removeSystem(this); }

// Gives nullptr both when no world is running and when the running world has no UI system.
UiSystem* UiSystem::current() {
    World* w = World::currentOrNull();
    return w ? w->findSystem<UiSystem>() : nullptr;
}

// Screen

void UiSystem::setScreenSize(const glm::vec2& pixels) {
    // An empty or negative size keeps the last usable one. An unchanged size returns early, which
    // matters because frameStart calls this every frame.
    if (pixels.x <= 0.0f || pixels.y <= 0.0f || pixels == m_screenSize) return;
    m_screenSize = pixels;
    // The safe areas come first; in the other order the layout would still be made with their old
    // fit.
    refitSafeAreas();
    layout();
}

void UiSystem::setSafeAreaInsets(const SafeAreaInsets& insets) {
    m_insets = insets;
    refitSafeAreas();
    layout();
}

// The insets are measured against the current screen size, so that has to be set first. On a 1080
// x 1920 screen an area from (0, 60) to (1080, 1820) gives left 0, bottom 60, right 0 and top 100.
// Fractions are cut off.
void UiSystem::setSafeArea(const UiRect& area) {
    SafeAreaInsets in;
    in.left = static_cast<int>(area.min.x);
    in.bottom = static_cast<int>(area.min.y);
    in.right = static_cast<int>(m_screenSize.x - area.max.x);
    in.top = static_cast<int>(m_screenSize.y - area.max.y);
    setSafeAreaInsets(in);
}

void UiSystem::setBottomReserve(float pixels) {
    pixels = std::max(0.0f, pixels);
    if (pixels == m_bottomReserve) return;
    m_bottomReserve = pixels;
    refitSafeAreas();
    layout();
}

UiRect UiSystem::safeArea() const {
    // The inset and the reserved strip overlap at the bottom edge, so the larger one counts, not
    // their sum: inset 34 with a strip of 150 starts the area at 150.
    UiRect r{{static_cast<float>(m_insets.left), std::max(static_cast<float>(m_insets.bottom), m_bottomReserve)},
             {m_screenSize.x - static_cast<float>(m_insets.right), m_screenSize.y - static_cast<float>(m_insets.top)}};
    // Insets larger than the screen give an empty rectangle rather than one with a negative size.
    r.max = glm::max(r.max, r.min);
    return r;
}

std::optional<SafeAreaInsets> UiSystem::parseSafeArea(std::string_view text) {
    int values[4] = {0, 0, 0, 0};
    size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        size_t end = text.find(',', pos);
        // The first three parts must be followed by a comma and the fourth must not: "1,2,3" fails
        // at the third part, "1,2,3,4,5" at the fourth.
        if ((i < 3) != (end != std::string_view::npos)) return std::nullopt;
        std::string_view part = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), values[i]);
        // The whole part has to be a number that fits an int, so "5px", " 5" and an empty part are
        // refused.
        if (ec != std::errc() || ptr != part.data() + part.size() || part.empty() || values[i] < 0) return std::nullopt;
        pos = end + 1;
    }
    // The values are placed by position, so the text order relies on the member order of
    // SafeAreaInsets: top, bottom, left, right.
    return SafeAreaInsets{values[0], values[1], values[2], values[3]};
}

void UiSystem::refitSafeAreas() {
    for (SafeArea* s : m_world.findObjectsOfType<SafeArea>(true))
        s->fit();
}

// Look-ups

std::vector<Canvas*> UiSystem::canvasesInOrder() const {
    std::vector<Canvas*> out;
    for (Canvas* c : m_world.findObjectsOfType<Canvas>()) {
        if (isCanvasRoot(*c)) out.push_back(c);
    }
    // The stable sort keeps canvases of equal sortOrder in the order the world returned them, so
    // drawing and hit order do not flicker between calls.
    std::stable_sort(out.begin(), out.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
    return out;
}

GameObject* UiSystem::raycast(const glm::vec2& position) const {
    std::vector<Canvas*> canvases = canvasesInOrder();
    for (auto it = canvases.rbegin(); it != canvases.rend(); ++it) {
        if (GameObject* hit = raycastTree((*it)->gameObject(), position, glm::mat4(1.0f), UiRect{})) return hit;
    }
    return nullptr;
}

std::optional<glm::vec2> UiSystem::screenCenterOf(const GameObject& object) const {
    RectTransform* rect = object.getComponent<RectTransform>();
    if (!rect) return std::nullopt;
    return rect->screenRect().center();
}

std::optional<glm::vec2> UiSystem::findTappable(std::string_view pathEnd, std::string& why) const {
    GameObject* found = nullptr;
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        if (found || !o.activeInHierarchy()) return;
        std::string path = o.path();
        // The match has to begin at a path separator: "BtnReset" finds "GameScreen/BtnReset" but
        // not "GameScreen/OldBtnReset".
        if (path == pathEnd || (path.size() > pathEnd.size() && path.ends_with(pathEnd) &&
                                path[path.size() - pathEnd.size() - 1] == '/')) {
            found = &o;
            return;
        }
        for (Transform* child : o.transform().children())
            visit(child->gameObject());
    };
    // The first match wins, in canvas order and parents before children. A later control with the
    // same path ending is not tried, even if the first turns out to be covered.
    for (Canvas* c : canvasesInOrder())
        visit(c->gameObject());
    if (!found) {
        why = "no active control " + std::string(pathEnd);
        return std::nullopt;
    }
    std::optional<glm::vec2> centre = screenCenterOf(*found);
    if (!centre) {
        why = std::string(pathEnd) + " is not a rectangle of the interface";
        return std::nullopt;
    }
    // Handlers are compared, not objects: a label lying over its button resolves to the same
    // handler and does not count as cover. The last test rules out two missing handlers being
    // taken for a match.
    if (findHandler(raycast(*centre)) != findHandler(found) || !findHandler(found)) {
        why = std::string(pathEnd) + " cannot be tapped (covered, or it takes no taps)";
        return std::nullopt;
    }
    return centre;
}

void UiSystem::layout() {
    for (Canvas* c : canvasesInOrder())
        layoutTree(c->gameObject(), UiRect{}, false);
}

// Pointer input

Component* UiSystem::findHandler(GameObject* target) const {
    // A null target gives no handler. The climb ends at the nearest object with a Canvas, after
    // that object's own components were tried, so a press does not leak to handlers above a nested
    // canvas.
    for (Transform* t = target ? &target->transform() : nullptr; t; t = t->parent()) {
        for (const auto& c : t->gameObject().components()) {
            if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return c.get();
        }
        if (t->gameObject().getComponent<Canvas>()) break;
    }
    return nullptr;
}

// Looks the handler up anew for every event, because the component may have been destroyed since
// the press; the result is then nullptr and the event is dropped.
PointerHandler* UiSystem::handlerOf(const Press& press) const {
    Component* c = press.handler.get();
    return c ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

bool UiSystem::pointerDown(int pointerId, const glm::vec2& position) {
    layout();
    GameObject* target = raycast(position);
    if (!target) {
        // Drops a record left over from an earlier press of this id, so the moves and release that
        // follow do not reach the old handler.
        m_presses.erase(pointerId);
        return false;
    }
    Press press;
    press.handler = ComponentRef<Component>(findHandler(target));
    press.pressPosition = position;
    press.lastPosition = position;
    const TouchSurface* surface = target->getComponent<TouchSurface>();
    press.overUi = !(surface && surface->takesPointer());
    // Recorded before the handler is called, so isPointerOverUi is already right inside the
    // callback. The call and the return value use the local copy, whatever the callback does to
    // the map.
    m_presses[pointerId] = press;
    if (PointerHandler* h = handlerOf(press))
        h->onPointerDown(eventOf(PointerEvent::Kind::Press, pointerId, position, position, {0.0f, 0.0f}));
    return press.overUi;
}

bool UiSystem::pointerMove(int pointerId, const glm::vec2& position) {
    auto it = m_presses.find(pointerId);
    if (it == m_presses.end()) return false;
    Press& press = it->second;
    glm::vec2 delta = position - press.lastPosition;
    press.lastPosition = position;
    // The distance is measured from the press point, and the flag stays set even if the finger
    // comes back. With steps of 5 pixels and the default distance of 12, nothing is sent at 5 and
    // 10; at 15 the first drag goes out with a delta of 5, not 15.
    if (!press.dragging && glm::length(position - press.pressPosition) > tapDistance) press.dragging = true;
    if (press.dragging && delta != glm::vec2(0.0f)) {
        PointerEvent event = eventOf(PointerEvent::Kind::Drag, pointerId, position, press.pressPosition, delta);
        if (PointerHandler* h = handlerOf(press)) h->onDrag(event);
    }
    return press.overUi;
}

bool UiSystem::pointerUp(int pointerId, const glm::vec2& position) {
    auto it = m_presses.find(pointerId);
    if (it == m_presses.end()) return false;
    // Copied and erased before any callback runs, so a handler may start a new press with the same
    // id without it being removed here.
    Press press = it->second;
    m_presses.erase(it);
    // A finger can be lifted far from its last reported position, so the distance is checked once
    // more before a tap is considered.
    if (!press.dragging && glm::length(position - press.pressPosition) > tapDistance) press.dragging = true;
    PointerEvent event =
        eventOf(PointerEvent::Kind::Release, pointerId, position, press.pressPosition, position - press.lastPosition);
    if (PointerHandler* h = handlerOf(press)) h->onPointerUp(event);
    // onPointerUp may have destroyed the handler or changed the interface, so the handler is
    // checked and the layout redone before looking at what lies under the finger now. The click
    // always follows the release event.
    if (!press.dragging && press.handler.alive()) {
        layout();
        Component* under = findHandler(raycast(position));
        if (under && under == press.handler.get()) {
            if (PointerHandler* h = handlerOf(press)) h->onPointerClick(event);
        }
    }
    return press.overUi;
}

// Only the id and position are used; the press position and delta passed to handlers come from the
// press record.
bool UiSystem::handlePointer(const PointerEvent& event) {
    switch (event.kind) {
        case PointerEvent::Kind::Press:
            return pointerDown(event.pointerId, event.position);
        case PointerEvent::Kind::Drag:
            return pointerMove(event.pointerId, event.position);
        case PointerEvent::Kind::Release:
            return pointerUp(event.pointerId, event.position);
    }
    return false;
}

bool UiSystem::isPointerOverUi(int pointerId) const {
    auto it = m_presses.find(pointerId);
    return it != m_presses.end() && it->second.overUi;
}

// Frame phases

void UiSystem::frameStart() {
    // Without a renderer the size last given to setScreenSize stays in force.
    if (Renderer* renderer = m_world.findSystem<Renderer>()) setScreenSize(glm::vec2(renderer->pixelSize()));
    layout();
}

void UiSystem::render() {
    Renderer* renderer = m_world.findSystem<Renderer>();
    if (!renderer || !renderer->drawsPictures()) return;
    // Laid out again because the objects may have changed since frame start.
    layout();
    // Created at the first drawn frame and then kept, since the painter holds its cache of text
    // lines from frame to frame.
    if (!m_painter) m_painter = std::make_unique<UiPainter>();
    m_painter->paint(*this, *renderer);
}

}  // namespace engine
