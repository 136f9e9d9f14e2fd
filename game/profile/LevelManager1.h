#pragma once
// The level manager service: kept by Game for the game controller, which fetches it once. It holds
// nothing; the level catalogue does the work.

namespace GGame {
template <class T>
class Singleton;
}

class LevelManager1 {
public:
    /// Nothing to prepare.
    void Init() {}

private:
    friend class GGame::Singleton<LevelManager1>;
    LevelManager1() = default;
};
