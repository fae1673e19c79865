#include "app/build_list.h"

#include "app/gallery_scene.h"
#include "app/game_records.h"
#include "app/services_preview.h"
#include "app/ui_gallery.h"
#include "shell/menu_scene.h"

namespace pel {

BuildList MakeBuildList() {
    BuildList list;
    list.Add(MenuScene(GameRecords()));
    for (const GameRecord& game : GameRecords()) list.Add(game.Scene());
    list.Add({100, "Gallery", "scenes/Gallery", BuildGalleryScene, false});
    list.Add({101, "UiGallery", "scenes/UiGallery", BuildUiGallery, false});
    list.Add({102, "Services", "scenes/Services", BuildServicesPreview, false});
    return list;
}

}  // namespace pel
