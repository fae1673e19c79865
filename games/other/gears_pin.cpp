/*
 * Dumps the pin's required type; the gear reference is left out.
 */
#include "games/other/gears_pin.h"

#include "platform/core/dump.h"

namespace pel::other {

void Pin::DumpFields(FieldSink& out) const {
    out.Field("RequiredGearType", RequiredGearType);
}

}  // namespace pel::other
