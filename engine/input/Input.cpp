/*
 * Turns mouse, touch and hand-fed events into one list of fingers and reports each change to
 * handlers and listeners. frameStart() drives it: it ages the fingers and rolls their previous
 * positions, collects events through pumpSdl(), appends the fed ones, then runs each through
 * apply(), which edits m_fingers and m_lifted and makes the calls. Other SDL event types go to the
 * event hooks while collecting, so hooks run before that frame's finger changes. physicsStep()
 * moves the step positions up separately, which keeps step deltas independent of frame deltas.
 */
#include "engine/input/Input.h"

#include <algorithm>

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"

namespace engine {
namespace {

// Pixel size of the picture of the window an event belongs to, and the factor from the
// window's coordinates to those pixels.
bool pictureOf(Uint32 windowId, glm::vec2& size, glm::vec2& scale) {
    // Window id 0, or one SDL does not know, falls back to the window of the current GL context;
    // without that either, the caller drops the event.
    SDL_Window* w = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    if (!w) w = SDL_GL_GetCurrentWindow();
    if (!w) return false;
    int ww = 0, wh = 0, dw = 0, dh = 0;
    SDL_GetWindowSize(w, &ww, &wh);
    SDL_GL_GetDrawableSize(w, &dw, &dh);
    if (dw <= 0 || dh <= 0) SDL_GetWindowSize(w, &dw, &dh);
    if (ww <= 0 || wh <= 0 || dw <= 0 || dh <= 0) return false;
    size = {static_cast<float>(dw), static_cast<float>(dh)};
    // On a high-density display a window 800 units wide may have 1600 pixels, which gives a scale
    // of 2.
    scale = {static_cast<float>(dw) / static_cast<float>(ww), static_cast<float>(dh) / static_cast<float>(wh)};
    return true;
}

// The arguments are not forwarded, because every listener gets the same ones and the first could
// otherwise move them away. A standard exception is logged and the remaining listeners still run.
// A listener removed during the round is still called in it; an added one waits for the next
// round.
template <class L, class... A>
void callAll(const L& listeners, A&&... args) {
    auto copy = listeners;  // a listener may add or remove listeners
    for (auto& [id, fn] : copy) {
        try {
            fn(args...);
        } catch (const std::exception& e) {
            Log::error(std::string("input listener failed: ") + e.what());
        }
    }
}

}  // namespace

Input::Input(World& world, bool readSdlEvents) : m_world(world), m_readSdl(readSdlEvents) {
    m_world.addSystem(this);
    if (m_readSdl) {
        // Touches arrive as touches only, and the mouse as the mouse only: no doubled fingers.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    }
}

Input::~Input() { m_world.removeSystem(this); }

std::vector<Finger> Input::fingers(bool ignoreStartedOverUi) const {
    std::vector<Finger> out;
    for (const Finger& f : m_fingers) {
        if (ignoreStartedOverUi && f.startedOverUi) continue;
        out.push_back(f);
    }
    return out;
}

// The pointer leads into m_fingers, so it holds only until a press or release changes that vector;
// to follow a finger over time, keep its id.
const Finger* Input::finger(int id) const {
    for (const Finger& f : m_fingers) {
        if (f.id == id) return &f;
    }
    return nullptr;
}

// Both positions are projected with the camera as it is now, so the camera's own movement since
// the previous frame is not in the result.
glm::vec3 Input::worldDelta(const Finger& f, const Camera& camera, float depth) {
    return camera.screenToWorldPoint(f.position, depth) - camera.screenToWorldPoint(f.previousPosition, depth);
}

glm::vec3 Input::worldStepDelta(const Finger& f, const Camera& camera, float depth) {
    return camera.screenToWorldPoint(f.position, depth) - camera.screenToWorldPoint(f.stepPosition, depth);
}

// One counter numbers the listeners of all five lists, so removeListener() needs only the id, not
// the kind. Ids start at 1.
int Input::addPointerHandler(std::function<bool(const PointerEvent&)> handler) {
    m_pointerHandlers.emplace_back(m_nextListener, std::move(handler));
    return m_nextListener++;
}

int Input::addFingerDownListener(std::function<void(const Finger&)> listener) {
    m_downListeners.emplace_back(m_nextListener, std::move(listener));
    return m_nextListener++;
}

int Input::addFingerUpListener(std::function<void(const Finger&)> listener) {
    m_upListeners.emplace_back(m_nextListener, std::move(listener));
    return m_nextListener++;
}

int Input::addFingerEventListener(std::function<void(const FingerEvent&)> listener) {
    m_eventListeners.emplace_back(m_nextListener, std::move(listener));
    return m_nextListener++;
}

int Input::addEventHook(std::function<void(const SDL_Event&)> hook) {
    m_eventHooks.emplace_back(m_nextListener, std::move(hook));
    return m_nextListener++;
}

void Input::removeListener(int id) {
    auto drop = [id](auto& list) { std::erase_if(list, [id](const auto& l) { return l.first == id; }); };
    drop(m_pointerHandlers);
    drop(m_downListeners);
    drop(m_upListeners);
    drop(m_eventListeners);
    drop(m_eventHooks);
}

void Input::frameStart() {
    const float dt = static_cast<float>(m_world.time().unscaledDeltaTime());
    // Must precede the events: a finger at x 100 that moves to 110 and then 125 in this frame then
    // has a screenDelta() of 25, not 15.
    for (Finger& f : m_fingers) {
        f.previousPosition = f.position;
        f.age += dt;
    }
    m_lifted.clear();
    std::vector<FingerEvent> events;
    if (m_readSdl) pumpSdl(events);
    for (int scancode : m_fedKeys) {
        // The zeroed fields leave repeat at 0, so keyDownName() accepts a fed key as a fresh
        // press.
        SDL_Event key{};
        key.type = SDL_KEYDOWN;
        key.key.state = SDL_PRESSED;
        key.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
        key.key.keysym.sym = SDL_SCANCODE_TO_KEYCODE(scancode);
        // Keys that stand for a character have it as their code, whether or not SDL is started.
        if (SDL_Keycode named = SDL_GetKeyFromScancode(key.key.keysym.scancode); named != SDLK_UNKNOWN) {
            key.key.keysym.sym = named;
        }
        callAll(m_eventHooks, key);
    }
    m_fedKeys.clear();
    // The queue is copied and emptied before anything is applied, so an event fed by a listener
    // during apply() waits for the next frame.
    events.insert(events.end(), m_fed.begin(), m_fed.end());
    m_fed.clear();
    for (const FingerEvent& e : events)
        apply(e);
    // With the game time stopped (a pause) no step comes: movement then steers nothing later.
    if (m_world.time().timeScale() <= 0.0f || m_world.appPaused()) {
        for (Finger& f : m_fingers)
            f.stepPosition = f.position;
    }
}

// Movement adds up until a step takes it: 10 pixels in each of three frames without a step give
// the next step 30, and a second step in that same frame gets 0.
void Input::physicsStep(float /*step*/) {
    for (Finger& f : m_fingers)
        f.stepPosition = f.position;
}

bool Input::feedKey(std::string_view name) {
    if (!isKeyName(name)) return false;
    m_fedKeys.push_back(SDL_GetScancodeFromName(std::string(name).c_str()));
    return true;
}

bool Input::isKeyName(std::string_view name) {
    // SDL wants a terminated string, which a string_view does not promise, hence the copy.
    return !name.empty() && SDL_GetScancodeFromName(std::string(name).c_str()) != SDL_SCANCODE_UNKNOWN;
}

std::string Input::keyDownName(const SDL_Event& e) {
    // Auto-repeats of a held key also give an empty name, so holding it counts as one press.
    if (e.type != SDL_KEYDOWN || e.key.repeat != 0) return "";
    const char* name = SDL_GetScancodeName(e.key.keysym.scancode);
    return name ? name : "";
}

void Input::pumpSdl(std::vector<FingerEvent>& out) {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        glm::vec2 size, scale;
        switch (e.type) {
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (e.button.button != SDL_BUTTON_LEFT || e.button.which == SDL_TOUCH_MOUSEID) break;
                if (!pictureOf(e.button.windowID, size, scale)) break;
                // SDL's mouse y runs down from the top in window units. With a picture 1200 pixels
                // high and a scale of 2, y 100 becomes 1200 - 200 = 1000.
                out.push_back(
                    {e.type == SDL_MOUSEBUTTONDOWN ? FingerEvent::Kind::Press : FingerEvent::Kind::Release,
                     0,
                     {static_cast<float>(e.button.x) * scale.x, size.y - static_cast<float>(e.button.y) * scale.y},
                     true});
                break;
            case SDL_MOUSEMOTION:
                // A hovering mouse is no finger.
                if ((e.motion.state & SDL_BUTTON_LMASK) == 0 || e.motion.which == SDL_TOUCH_MOUSEID) break;
                if (!pictureOf(e.motion.windowID, size, scale)) break;
                out.push_back(
                    {FingerEvent::Kind::Move,
                     0,
                     {static_cast<float>(e.motion.x) * scale.x, size.y - static_cast<float>(e.motion.y) * scale.y},
                     true});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (!pictureOf(e.tfinger.windowID, size, scale)) break;
                long long key = static_cast<long long>(e.tfinger.fingerId);
                auto it = m_touchIds.find(key);
                // Each touch-down takes a new id from the counter, even if SDL reuses its own. A
                // motion or lift without a known press has no entry and is dropped.
                if (e.type == SDL_FINGERDOWN || it == m_touchIds.end()) {
                    if (e.type != SDL_FINGERDOWN) break;
                    it = m_touchIds.insert_or_assign(key, m_nextTouchId++).first;
                }
                FingerEvent f;
                f.kind = e.type == SDL_FINGERDOWN ? FingerEvent::Kind::Press
                         : e.type == SDL_FINGERUP ? FingerEvent::Kind::Release
                                                  : FingerEvent::Kind::Move;
                f.id = it->second;
                // Touch coordinates are fractions of the window, y down: 0.25 on a picture 1200
                // pixels high gives 900.
                f.position = {e.tfinger.x * size.x, (1.0f - e.tfinger.y) * size.y};
                if (e.type == SDL_FINGERUP) m_touchIds.erase(it);
                out.push_back(f);
                break;
            }
            case SDL_QUIT:
                m_quit = true;
                callAll(m_eventHooks, e);
                break;
            default:
                callAll(m_eventHooks, e);
                break;
        }
    }
}

bool Input::sendPointer(const PointerEvent& e) {
    bool taken = false;
    auto copy = m_pointerHandlers;
    for (auto& [id, fn] : copy) {
        try {
            // The handler call stands first so that it runs even when an earlier one took the
            // event; the other way round, || would skip it.
            taken = fn(e) || taken;
        } catch (const std::exception& ex) {
            Log::error(std::string("pointer handler failed: ") + ex.what());
        }
    }
    return taken;
}

void Input::apply(const FingerEvent& e) {
    auto it = std::find_if(m_fingers.begin(), m_fingers.end(), [&](const Finger& f) { return f.id == e.id; });
    switch (e.kind) {
        case FingerEvent::Kind::Press: {
            if (it != m_fingers.end()) return;  // already down: a doubled press changes nothing
            Finger f;
            f.id = e.id;
            f.isMouse = e.isMouse;
            // All four positions start equal, so a new finger has no frame or step delta until it
            // moves.
            f.startPosition = f.previousPosition = f.stepPosition = f.position = e.position;
            callAll(m_eventListeners, e);
            PointerEvent p{PointerEvent::Kind::Press, e.id, e.position, glm::vec2(0.0f), e.position};
            // The finger joins m_fingers only after the handlers have decided startedOverUi.
            // Handlers therefore cannot find it through finger() yet, while the down listeners
            // can, with the flag already set.
            f.startedOverUi = sendPointer(p);
            m_fingers.push_back(f);
            callAll(m_downListeners, f);
            break;
        }
        case FingerEvent::Kind::Move: {
            // A move of a finger that is not down, or to where it already is, reaches no listener
            // and no handler.
            if (it == m_fingers.end() || it->position == e.position) return;
            glm::vec2 delta = e.position - it->position;
            it->position = e.position;
            callAll(m_eventListeners, e);
            sendPointer({PointerEvent::Kind::Drag, e.id, e.position, delta, it->startPosition});
            break;
        }
        case FingerEvent::Kind::Release: {
            if (it == m_fingers.end()) return;
            // Copied before the erase destroys the entry. When the listeners run, finger() no
            // longer finds it, but liftedFingers() already holds it with its final position.
            Finger f = *it;
            m_fingers.erase(it);
            f.position = e.position;
            f.lifted = true;
            m_lifted.push_back(f);
            callAll(m_eventListeners, e);
            sendPointer(
                {PointerEvent::Kind::Release, e.id, e.position, e.position - f.previousPosition, f.startPosition});
            callAll(m_upListeners, f);
            break;
        }
    }
}

}  // namespace engine
