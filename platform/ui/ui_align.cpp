/*
 * Looks up an alignment's name in a table kept in the enum's row-by-row order; values outside it
 * read as UpperLeft.
 */
#include "platform/ui/ui_align.h"

namespace pel {

const char* UiAlignName(UiAlign a) {
    static const char* const names[] = {"UpperLeft", "UpperCenter", "UpperRight",
                                        "MiddleLeft", "MiddleCenter", "MiddleRight",
                                        "LowerLeft", "LowerCenter", "LowerRight"};
    const int i = static_cast<int>(a);
    return i >= 0 && i < 9 ? names[i] : "UpperLeft";
}

}  // namespace pel
