#include "app/build_list.h"

#include "app/placeholder_menu.h"

namespace pel {

BuildList MakeBuildList() {
    BuildList list;
    list.Add({0, "Menu", "scenes/Menu", BuildPlaceholderMenu});
    return list;
}

}  // namespace pel
