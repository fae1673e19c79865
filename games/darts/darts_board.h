#pragma once
// How a dart that stuck in the board scores: the ring from the tip's distance to the board's
// centre line, the sector from the marker that lies closest in angle. Plain functions, used by
// DartArrow and tested on their own.

#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace pel::darts {

enum class DartRing { CenterCircle, SmallCircle, MediumSingle, Triple, BigSingle, Double, None };

// Ring bounds on the board, world units from the centre (each bound belongs to the ring outside it).
struct DartRings {
    static constexpr float kDoubleBull = 0.25f;
    static constexpr float kBull = 0.5f;
    static constexpr float kTripleIn = 2.9f;
    static constexpr float kTripleOut = 3.3f;
    static constexpr float kDoubleIn = 4.8f;
    static constexpr float kDoubleOut = 5.3f;
};

DartRing RingAt(float distance);
// "CenterCircle", "SmallCircle", "MediumCircle x1", "MediumCircle x3", "BigCircle x1",
// "BigCircle x2", "NoCircle".
const char* RingLogLine(DartRing ring);

// The sector name read as a decimal integer (an optional minus sign and digits, nothing else).
bool ParseSectorValue(std::string_view name, int& value);

// The score label for a hit in `ring` of the sector `sectorName` whose value is `value`.
std::string DartScoreText(DartRing ring, const std::string& sectorName, int value);

// Degrees between (tip.x, tip.y, marker.z) and marker, seen from the world origin; 0 when the
// product of their lengths is below 1e-15.
float MarkerAngle(glm::vec3 tip, glm::vec3 marker);
// Index of the marker closest in angle (the first of equals); -1 for none.
int ClosestMarker(glm::vec3 tip, const std::vector<glm::vec3>& markers);

}  // namespace pel::darts
