#pragma once
// Shows short texts as Android toasts through the Android bridge, on the activity's UI thread.
// On other platforms both operations do nothing. Created on first use.

#include <string>

#include "engine/device/BridgeValue.h"

class ToastMessage {
public:
    /// The one instance.
    static ToastMessage& Instance();

    /// The text being shown.
    std::string toastString;
    /// The game's activity and its application context (null objects until Init on Android).
    engine::BridgeObject currentActivity;
    engine::BridgeObject context;

    /// Android: takes the player activity and its application context.
    void Init();
    /// Android: asks the activity to show `text` as a short toast on its UI thread.
    void showToastOnUiThread(const std::string& text);

private:
    ToastMessage() = default;
    /// Runs on the UI thread: builds the toast and shows it.
    void showToast();
};
