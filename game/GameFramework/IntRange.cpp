/*
 * Fills an IntRange from a template object; a field of another kind is reported and leaves out
 * untouched.
 */
#include "game/GameFramework/IntRange.h"

#include "engine/core/FieldReader.h"

void readField(const engine::FieldReader& r, IntRange& out) {
    if (!r.isObject()) {
        r.error("expected an integer range {\"Min\", \"Max\"}");
        return;
    }
    if (r.has("Min")) out.Min = r.member("Min").integer(out.Min);
    if (r.has("Max")) out.Max = r.member("Max").integer(out.Max);
}
