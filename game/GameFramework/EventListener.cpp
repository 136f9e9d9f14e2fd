/*
 * Tells whether two bus listeners are duplicates by comparing owner, event name, the callback slot
 * chosen by paramNum and the method key.
 */
#include "game/GameFramework/EventListener.h"

bool EventListener::IsEqual(const EventListener& l, int paramNum) const {
    if (obj != l.obj || type != l.type) return false;
    switch (paramNum) {
        case 1:
            return funcOneParamDelegate && l.funcOneParamDelegate && method == l.method;
        case 0:
            return funcDelegate && l.funcDelegate && method == l.method;
        default:
            return false;
    }
}
