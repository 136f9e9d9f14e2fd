#pragma once
// A screen of which at most one live instance is registered per class T: creating one registers
// it (replacing an earlier one), destroying one empties the registration, even when another had
// replaced it meanwhile.
//
//   class SuccScreen : public UISingletonScreen<SuccScreen> { ... };
//   if (!SuccScreen::Instance()) ...

#include "engine/core/ObjectRef.h"
#include "game/screens/UIScreen.h"

template <class T>
class UISingletonScreen : public UIScreen {
public:
    /// The registered screen of this class, or nullptr once it is gone.
    static T* Instance() { return s_instance.get(); }
    static void SetInstance(T* screen) { s_instance = engine::ComponentRef<T>(screen); }

protected:
    void onCreate() override { s_instance = engine::ComponentRef<T>(static_cast<T*>(this)); }
    void onDestroy() override { s_instance.reset(); }

private:
    static inline engine::ComponentRef<T> s_instance;
};
