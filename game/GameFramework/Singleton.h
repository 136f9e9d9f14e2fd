#pragma once
// One shared instance per type T, made on request. Game (the service locator) builds its
// long-lived services through it. T may keep its constructor private and befriend Singleton<T>.

#include <memory>

namespace GGame {

template <class T>
class Singleton {
public:
    /// Makes a new T and keeps it as the instance, replacing any earlier one.
    static void Create() { _instance = std::shared_ptr<T>(new T()); }
    /// The kept instance, or null before the first Create.
    static const std::shared_ptr<T>& Instance() { return _instance; }
    /// Forgets the instance; whoever holds it keeps a valid object.
    static void Destroy() { _instance.reset(); }

private:
    static inline std::shared_ptr<T> _instance;
};

}  // namespace GGame
