#pragma once
// The service locator: the long-lived plain services, each made at its first use through
// Singleton<T> and then kept for the whole process, and two start-up flags.

#include <memory>

#include "game/GameFramework/EventManager.h"
#include "game/GameFramework/Singleton.h"
#include "game/profile/LevelManager1.h"
#include "game/profile/User.h"
#include "game/shop/SkinManager.h"

namespace GGame {

class Game {
public:
    // Services, made at first access
    /// The player profile (loaded from the store when made).
    static ::User& User();
    static LevelManager1& LevelManager();
    /// The skin catalogue.
    static ::SkinManager& SkinManager();
    /// The event bus.
    static ::EventManager& EventManager();

    // Start-up flags
    static bool IsAnalysisInited() { return s_isAnalysisInited; }
    static void SetIsAnalysisInited(bool value) { s_isAnalysisInited = value; }
    static bool IsAdsInited() { return s_isAdsInited; }
    static void SetIsAdsInited(bool value) { s_isAdsInited = value; }
    /// Both flags are set.
    static bool IsAllModuleInited() { return s_isAnalysisInited && s_isAdsInited; }

    /// Forgets every cached service and clears the flags, as at process start. Part of
    /// GGame::GameStatics::Reset, which programs call to reset all of the game's state at once.
    static void Reset();

private:
    template <class T>
    static T& cached(std::shared_ptr<T>& field) {
        if (!field) {
            Singleton<T>::Create();
            field = Singleton<T>::Instance();
        }
        return *field;
    }

    static inline std::shared_ptr<::User> user;
    static inline std::shared_ptr<LevelManager1> levelManager;
    static inline std::shared_ptr<::SkinManager> skinManager;
    static inline std::shared_ptr<::EventManager> eventManager;
    static inline bool s_isAnalysisInited = false;
    static inline bool s_isAdsInited = false;
};

}  // namespace GGame
