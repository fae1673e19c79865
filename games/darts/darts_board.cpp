/*
 * Turns a tip position into a ring, a sector and a score text without keeping any state. The
 * caller gets the ring from RingAt and the sector from ClosestMarker, reads that sector's name
 * with ParseSectorValue, and hands all three results to DartScoreText.
 */
#include "games/darts/darts_board.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace pel::darts {

// The tests run from the centre outward, so each needs only its outer bound: 0.25 is already
// SmallCircle, 3.0 is Triple and 5.3 is None.
DartRing RingAt(float distance) {
    if (distance < DartRings::kDoubleBull) return DartRing::CenterCircle;
    if (distance < DartRings::kBull) return DartRing::SmallCircle;
    if (distance < DartRings::kTripleIn) return DartRing::MediumSingle;
    if (distance < DartRings::kTripleOut) return DartRing::Triple;
    if (distance < DartRings::kDoubleIn) return DartRing::BigSingle;
    if (distance < DartRings::kDoubleOut) return DartRing::Double;
    return DartRing::None;
}

const char* RingLogLine(DartRing ring) {
    switch (ring) {
        case DartRing::CenterCircle: return "CenterCircle";
        case DartRing::SmallCircle: return "SmallCircle";
        case DartRing::MediumSingle: return "MediumCircle x1";
        case DartRing::Triple: return "MediumCircle x3";
        case DartRing::BigSingle: return "BigCircle x1";
        case DartRing::Double: return "BigCircle x2";
        case DartRing::None: return "NoCircle";
    }
    return "NoCircle";
}

bool ParseSectorValue(std::string_view name, int& value) {
    if (name.empty()) return false;
    int v = 0;
    auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), v);
    // Checking the end rejects trailing text such as "20a", and a number too big for int reports
    // an error. On failure value is left untouched.
    if (error != std::errc() || end != name.data() + name.size()) return false;
    value = v;
    return true;
}

std::string DartScoreText(DartRing ring, const std::string& sectorName, int value) {
    switch (ring) {
        case DartRing::CenterCircle: return "Score: 50\nDouble Bull!";
        case DartRing::SmallCircle: return "Score: 25\nSingle Bull!";
        case DartRing::MediumSingle:
        // Singles print the name as given; only the rings below multiply the value, so a triple of
        // 20 shows 60.
        case DartRing::BigSingle: return "Score: " + sectorName;
        case DartRing::Triple: return "Score: " + std::to_string(3 * value) + "\nTriple Ring";
        case DartRing::Double: return "Score: " + std::to_string(2 * value) + "\nDouble Ring";
        case DartRing::None: return "Score: 0";
    }
    return "Score: 0";
}

float MarkerAngle(glm::vec3 tip, glm::vec3 marker) {
    // The tip takes the marker's depth, so how deep the dart went does not matter. With the marker
    // at z 0, tip (0, 3) and marker (4, 0) are 90 degrees apart.
    const glm::vec3 a{tip.x, tip.y, marker.z};
    const glm::vec3 b = marker;
    const double la = std::sqrt(double(a.x) * a.x + double(a.y) * a.y + double(a.z) * a.z);
    const double lb = std::sqrt(double(b.x) * b.x + double(b.y) * b.y + double(b.z) * b.z);
    const double product = la * lb;
    if (product < 1e-15) return 0.f;
    const double dot = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z;
    // Rounding can push the ratio just past 1, where acos would return NaN.
    const double c = std::clamp(dot / product, -1.0, 1.0);
    return static_cast<float>(std::acos(c) * 180.0 / 3.14159265358979323846);
}

int ClosestMarker(glm::vec3 tip, const std::vector<glm::vec3>& markers) {
    int best = -1;
    // Any real angle is at most 180, so the first marker always beats this start value.
    float bestAngle = 999.f;
    for (size_t i = 0; i < markers.size(); ++i) {
        const float angle = MarkerAngle(tip, markers[i]);
        if (angle < bestAngle) {
            bestAngle = angle;
            best = static_cast<int>(i);
        }
    }
    return best;
}

}  // namespace pel::darts
