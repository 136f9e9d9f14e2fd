#pragma once
// Runs every tween and tween sequence of a World. Frame tweens advance in the frame phase (game
// time, or real time when asked); physics-step tweens advance by the step length in every physics
// step, before the simulation. A tween made while the tweens are being run first advances in the
// next pass. A tween whose target object or component (or linked owner) is destroyed stops
// without any callback.
//
//   engine::World world;
//   engine::TweenSystem tweens(world);  // registers itself; destroy it before the world
//   engine::tweenMove(ball->transform(), {0, 0, 5}, 0.5f);

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/ObjectId.h"
#include "engine/core/System.h"
#include "engine/tween/TweenRecord.h"

namespace engine {

class Component;
class GameObject;
class World;

class TweenSystem : public System {
public:
    explicit TweenSystem(World& world);
    ~TweenSystem() override;
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    /// The tween system of the running world, or nullptr.
    static TweenSystem* current();

    // Making tweens (the shortcuts of TweenShortcuts.h call these); each plays at once
    /// A frame tween of `value` over `seconds`, stopped when `target` is destroyed (if set).
    TweenId create(std::unique_ptr<TweenValue> value, float seconds, const TweenTarget& target);
    TweenId createSequence();

    // Stopping by target
    /// Kills (or completes) every tween whose target or link is the object, one of its components,
    /// and every sequence that holds such a tween. Returns how many were stopped.
    int killTweensOf(const GameObject& object, bool complete = false);
    /// The same for tweens of one component.
    int killTweensOf(const Component& component, bool complete = false);
    void killAll();
    /// Tweens and sequences that exist (those inside sequences included).
    int count() const { return m_aliveCount; }

    // Frame phases
    void physicsStep(float step) override;
    void frameUpdate() override;
    /// Physics-step tweens run before the simulation's step.
    SystemOrder order() const override { return SystemOrder::Tweens; }

    // Used by the handles
    /// The live record of `id`, or nullptr once it was killed or removed.
    TweenRecord* find(TweenId id);
    const TweenRecord* find(TweenId id) const;
    void kill(TweenId id);
    void complete(TweenId id);
    void restart(TweenId id);
    void setUpdate(TweenId id, TweenUpdate update);
    /// Places a tween on a sequence's timeline at `seconds` (its own delay is added to it).
    void place(TweenId sequence, TweenId tween, float seconds);
    void placeCallback(TweenId sequence, float seconds, std::function<void()> callback);
    void appendInterval(TweenId sequence, float seconds);

private:
    TweenId allocate();
    /// The record of a tween that is not inside a sequence (logged when it is), or nullptr.
    TweenRecord* standalone(TweenId id, const char* action);
    void list(TweenRecord& r);
    void runPass(TweenUpdate which, float step);
    void advance(TweenRecord& r, float dt);
    void moveTo(TweenRecord& r, float time);
    void moveSequence(TweenRecord& r, float time);
    void runItemsTo(TweenRecord& seq, float local);
    void rewindItems(TweenRecord& seq);
    void begin(TweenRecord& r);
    void finish(TweenRecord& r);
    void completeNow(TweenRecord& r);
    void killRecord(TweenRecord& r);
    bool targetsAlive(const TweenRecord& r) const;
    /// Its target or link object is held (World::setHeld): it does not advance.
    bool isHeld(const TweenRecord& r) const;
    bool refersTo(const TweenRecord& r, ObjectId id) const;
    int stopTweensOf(ObjectId id, bool complete);
    float fractionAt(const TweenRecord& r, float time) const;
    TweenRecord* editableSequence(TweenId sequence);
    void flushFreed();

    World& m_world;
    std::vector<std::unique_ptr<TweenRecord>> m_records;  // slots; the index is TweenId::index
    std::vector<std::uint32_t> m_freeSlots;
    std::vector<std::uint32_t> m_killed;  // slots to free once no tween code runs
    std::vector<TweenId> m_runList[2];    // standalone tweens by TweenUpdate
    std::uint32_t m_nextSerial = 1;
    int m_aliveCount = 0;
    int m_depth = 0;  // > 0 while tweens are advanced or completed
};

}  // namespace engine
