/*
 * Reports a pin's required gear type in dumps, leaving out its gear.
 */
#include "games/gears/gears_pin.h"

#include "platform/core/dump.h"

namespace pel::gears {

void Pin::DumpFields(FieldSink& out) const {
    out.Field("RequiredGearType", RequiredGearType);
}

}  // namespace pel::gears
