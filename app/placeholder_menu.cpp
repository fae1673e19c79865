/*
 * Builds a scene of one entity whose component writes a single log line when it starts.
 */
#include "app/placeholder_menu.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace pel {

namespace {
class PlaceholderMenu : public Component {
public:
    void OnStart() override { Log::Info("menu placeholder ready"); }
};
}  // namespace

void BuildPlaceholderMenu(SceneBuilder& scene) { scene.Create("Menu").Add<PlaceholderMenu>(); }

}  // namespace pel
