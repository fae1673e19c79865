#pragma once
// Rewriting an SVG document's root element so that it shows a chosen part of its picture at a
// chosen pixel size, stretched to it: the rasteriser then draws exactly the pixels wanted (a
// picture drawn stretched, or one horizontal band of a large picture made on its own thread)
// in one pass, with nothing to scale afterwards.

#include <optional>
#include <string>
#include <string_view>

namespace pel {

struct SvgViewBox {
    float x = 0.f, y = 0.f, width = 0.f, height = 0.f;
};

// The part of the drawing the root element shows: its viewBox, else 0 0 width height.
// Nothing when there is no root element or it gives neither.
std::optional<SvgViewBox> ReadSvgViewBox(std::string_view svg);

// The same document with a root element that shows `region` (in the drawing's own units)
// over exactly width x height pixels, stretched. Empty when there is no root element.
std::string SvgShowing(std::string_view svg, SvgViewBox region, int width, int height);

}  // namespace pel
