/*
 * Keeps a non-owning pointer to the installed SDK; destroying a replaced SDK leaves its successor
 * in place.
 */
#include "services/adnetworks/FbAdSdk.h"

namespace services {
namespace {

FbAdSdk* g_instance = nullptr;

}  // namespace

FbAdSdk::~FbAdSdk() {
    if (g_instance == this) g_instance = nullptr;
}

FbAdSdk* FbAdSdk::instance() { return g_instance; }

void FbAdSdk::setInstance(FbAdSdk* sdk) { g_instance = sdk; }

}  // namespace services
