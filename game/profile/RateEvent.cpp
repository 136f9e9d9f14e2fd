#include "game/profile/RateEvent.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/TraceRecord.h"

std::string RateEvent::StoreUrl() { return std::string("market://details?id=") + kPackageId; }

void RateEvent::Run() {
    // The store is the platform's: the request is what this side does, recorded for the run.
    const std::string url = StoreUrl();
    engine::Trace::write(engine::TraceRecord("open_url").add("url", url));
    engine::Log::info("Rate: opening " + url);
}
