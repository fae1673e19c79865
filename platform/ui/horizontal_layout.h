#pragma once
// Children in a row, left to right (see LinearLayout).

#include "platform/ui/linear_layout.h"

namespace pel {

class HorizontalLayout : public LinearLayout {
public:
    HorizontalLayout() : LinearLayout(false) {}
};

}  // namespace pel
