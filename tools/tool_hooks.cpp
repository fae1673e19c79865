// The tools' part of the program, put in before main(): the gallery scenes (indices 100 to 102)
// and the reliability runs (app/tool_hooks.h).
#include "app/tool_hooks.h"

#include "tools/gallery_scene.h"
#include "tools/services_preview.h"
#include "tools/soak_run.h"
#include "tools/ui_gallery.h"

namespace pel {

namespace {
const bool kToolHooks = [] {
    ToolHooks& tools = Tools();
    tools.scenes = {{100, "Gallery", "scenes/Gallery", BuildGalleryScene, false},
                    {101, "UiGallery", "scenes/UiGallery", BuildUiGallery, false},
                    {102, "Services", "scenes/Services", BuildServicesPreview, false}};
    tools.soak = RunSoak;
    tools.thrash = RunThrash;
    return true;
}();
}  // namespace

}  // namespace pel
