#include "app/build_list.h"

#include "app/gallery_scene.h"
#include "app/services_preview.h"
#include "app/ui_gallery.h"
#include "games/aliens/aliens_scene.h"
#include "games/basketball/basketball_scene.h"
#include "games/bird/bird_scene.h"
#include "games/bricks/bricks_scene.h"
#include "games/jumpycat/jumpycat_scene.h"
#include "games/lumberman/lumberman_scene.h"
#include "games/archery/archery_scene.h"
#include "games/darts/darts_scene.h"
#include "games/gears/gears_scene.h"
#include "games/sidescroller/side_scroller_scene.h"
#include "games/sortit/sort_it_scene.h"
#include "games/stackit/stackit_scene.h"
#include "shell/menu_scene.h"

namespace pel {

BuildList MakeBuildList() {
    BuildList list;
    list.Add({0, "Menu", "scenes/Menu", BuildMenuScene, true, PrepareMenuScene});
    list.Add({1, "Lumberman", "scenes/Lumberman", BuildLumbermanScene});
    list.Add({2, "SortIt", "scenes/SortIt", BuildSortItScene});
    list.Add({3, "StackIt", "scenes/StackIt", BuildStackItScene});
    list.Add({4, "Bricks", "scenes/Bricks", bricks::BuildBricksScene});
    list.Add({5, "Basketball", "scenes/Basketball", BuildBasketballScene});
    list.Add({6, "Aliens", "scenes/Aliens", BuildAliensScene});
    list.Add({7, "Bird", "scenes/Bird", BuildBirdScene});
    list.Add({8, "JumpyCat", "scenes/JumpyCat", BuildJumpyCatScene});
    list.Add({9, "Darts", "scenes/Darts", darts::BuildDartsScene});
    list.Add({10, "Archery", "scenes/Archery", archery::BuildArcheryScene});
    list.Add({11, "Gears", "scenes/Gears", gears::BuildGearsScene});
    list.Add({12, "SideScroller", "scenes/SideScroller", sidescroller::BuildSideScrollerScene});
    list.Add({100, "Gallery", "scenes/Gallery", BuildGalleryScene, false});
    list.Add({101, "UiGallery", "scenes/UiGallery", BuildUiGallery, false});
    list.Add({102, "Services", "scenes/Services", BuildServicesPreview, false});
    return list;
}

}  // namespace pel
