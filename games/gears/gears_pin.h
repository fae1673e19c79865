#pragma once
// A pin of the gears board: it names the gear it holds and the gear type it needs. Only data;
// nothing reads or writes it yet.

#include <cstdint>

#include "games/gears/gears_gear.h"
#include "platform/core/component.h"

namespace pel::gears {

class Pin : public Component {
public:
    Ref<pel::gears::Gear> Gear;
    int32_t RequiredGearType = 0;

    void DumpFields(FieldSink& out) const override;
};

}  // namespace pel::gears
