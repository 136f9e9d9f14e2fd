/*
 * Sends the messages of all three levels through one helper, which checks the two switches
 * separately, so the engine log and the toasts can each be on alone.
 */
#include "game/ads/Logger.h"

#include <string>

#include "engine/core/Log.h"
#include "game/ads/ToastMessage.h"

namespace {

void write(std::string_view message) {
    if (Logger::Enable) engine::Log::info("[ads]" + std::string(message));
    if (Logger::DEBUG) ToastMessage::Instance().showToastOnUiThread(std::string(message));
}

}  // namespace

void Logger::Log(std::string_view message) { write(message); }

void Logger::LogWarning(std::string_view message) { write(message); }

void Logger::LogError(std::string_view message) { write(message); }
