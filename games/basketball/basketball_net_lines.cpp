/*
 * Keeps the drawn net on the simulated one: the links set at start stay valid while the cloth
 * keeps its node order, so later ticks replace just the points.
 */
#include "games/basketball/basketball_net_lines.h"

#include "platform/physics3d/cloth.h"
#include "platform/render/line_renderer.h"

namespace pel {

void BasketballNetLines::OnStart() {
    auto* cloth = GetEntity().Get<Cloth>();
    auto* lines = GetEntity().Get<LineRenderer>();
    if (!cloth || !lines) return;
    lines->SetSegments(cloth->LinkPairs());
    lines->points = cloth->NodePositions();
}

void BasketballNetLines::LateTick() {
    auto* cloth = GetEntity().Get<Cloth>();
    auto* lines = GetEntity().Get<LineRenderer>();
    if (cloth && lines) lines->points = cloth->NodePositions();
}

}  // namespace pel
