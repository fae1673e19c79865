#pragma once
// Children in a column, top to bottom (see LinearLayout).

#include "platform/ui/linear_layout.h"

namespace pel {

class VerticalLayout : public LinearLayout {
public:
    VerticalLayout() : LinearLayout(true) {}
};

}  // namespace pel
