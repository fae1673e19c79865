/*
 * Reads the visible area of an SVG text and rewrites the text to show another area at a given
 * pixel size. Both public functions find the root start tag and split it into attributes, without
 * parsing the rest of the document. The pieces are views into the caller's text, with offsets that
 * let the rewrite cut out single attributes and copy everything else unchanged.
 */
#include "platform/backend/svg_view.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace pel {

namespace {

struct RootTag {
    size_t begin = 0;  // at '<'
    size_t end = 0;    // just past '>'
};

// The root <svg ...> start tag: the first "<svg" element, past the XML declaration, comments
// and a doctype.
std::optional<RootTag> FindRoot(std::string_view s) {
    for (size_t at = s.find('<'); at != std::string_view::npos; at = s.find('<', at + 1)) {
        const std::string_view rest = s.substr(at);
        auto skipTo = [&](std::string_view end) {
            // Gives the last character of the terminator, because the loop searches on from at +
            // 1. In "<!--a--><svg>" the "-->" starts at 5, so this gives 7 and the search resumes
            // at 8. Without a terminator it gives the text's size, which ends the loop.
            const size_t e = s.find(end, at + 2);
            return e == std::string_view::npos ? s.size() : e + end.size() - 1;
        };
        // Tested before the plain "<!" case, since a comment may hold a '>' or a whole "<svg" tag.
        if (rest.rfind("<!--", 0) == 0) {
            at = skipTo("-->");
            continue;
        }
        if (rest.rfind("<?", 0) == 0) {
            at = skipTo("?>");
            continue;
        }
        if (rest.rfind("<!", 0) == 0) {
            at = skipTo(">");
            continue;
        }
        const size_t next = at + 4;
        // The name has to end right after "<svg", so a longer name that merely starts with it is
        // passed over.
        if (rest.rfind("<svg", 0) != 0 ||
            (next < s.size() && !std::isspace(static_cast<unsigned char>(s[next])) && s[next] != '>' && s[next] != '/'))
            continue;
        // The tag ends at the first '>' outside a quoted value.
        char quote = 0;
        for (size_t i = next; i < s.size(); ++i) {
            const char c = s[i];
            if (quote) {
                if (c == quote) quote = 0;
            } else if (c == '"' || c == '\'') {
                quote = c;
            } else if (c == '>') {
                return RootTag{at, i + 1};
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

struct Attribute {
    std::string_view name, value;
    // In `<svg width="10">` the width attribute has begin 5 and end 15, just past the closing
    // quote.
    size_t begin = 0, end = 0;  // the whole `name="value"`, offsets in the tag
};

std::vector<Attribute> Attributes(std::string_view tag) {
    std::vector<Attribute> out;
    size_t i = 4;  // past "<svg"
    while (i < tag.size()) {
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        const size_t nameBegin = i;
        while (i < tag.size() && tag[i] != '=' && tag[i] != '>' && tag[i] != '/' &&
               !std::isspace(static_cast<unsigned char>(tag[i])))
            ++i;
        // A stray '=', '/' or '>' starts no name; stepping over it keeps the loop moving.
        if (i == nameBegin) {
            ++i;
            continue;
        }
        const std::string_view name = tag.substr(nameBegin, i - nameBegin);
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        if (i >= tag.size() || tag[i] != '=') continue;  // a bare name
        ++i;
        while (i < tag.size() && std::isspace(static_cast<unsigned char>(tag[i]))) ++i;
        // An unquoted value is not taken as a value: the next pass reads it as a bare name and
        // drops it.
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) continue;
        const char quote = tag[i++];
        const size_t valueBegin = i;
        while (i < tag.size() && tag[i] != quote) ++i;
        if (i >= tag.size()) break;
        out.push_back({name, tag.substr(valueBegin, i - valueBegin), nameBegin, i + 1});
        ++i;
    }
    return out;
}

std::optional<std::string_view> Find(const std::vector<Attribute>& attributes, std::string_view name) {
    for (const Attribute& a : attributes)
        if (a.name == name) return a.value;
    return std::nullopt;
}

// A length in user units: a plain number or one in px; other units give nothing.
std::optional<float> Length(std::string_view v) {
    // strtof needs a terminated string, which a view into the tag is not. "24" and "24 px" give
    // 24, while "100%" and "10mm" give nothing. The sign is left to the caller to check.
    std::string text(v);
    char* end = nullptr;
    const float f = std::strtof(text.c_str(), &end);
    if (end == text.c_str()) return std::nullopt;
    std::string_view rest(end);
    while (!rest.empty() && std::isspace(static_cast<unsigned char>(rest.front()))) rest.remove_prefix(1);
    if (!rest.empty() && rest != "px") return std::nullopt;
    return f;
}

std::string Number(float v) {
    char buf[32];
    // Nine significant digits are enough to read the same float back.
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(v));
    return buf;
}

}  // namespace

std::optional<SvgViewBox> ReadSvgViewBox(std::string_view svg) {
    const auto root = FindRoot(svg);
    if (!root) return std::nullopt;
    const auto attributes = Attributes(svg.substr(root->begin, root->end - root->begin));
    if (auto box = Find(attributes, "viewBox")) {
        std::string text(*box);
        // The four numbers may be separated by commas or spaces; sscanf skips only the spaces, so
        // "0,0,24,24" becomes "0 0 24 24". A viewBox that is malformed or has no positive size
        // falls through to width and height.
        for (char& c : text)
            if (c == ',') c = ' ';
        SvgViewBox v;
        if (std::sscanf(text.c_str(), "%f %f %f %f", &v.x, &v.y, &v.width, &v.height) == 4 && v.width > 0.f &&
            v.height > 0.f)
            return v;
    }
    const auto w = Find(attributes, "width"), h = Find(attributes, "height");
    if (!w || !h) return std::nullopt;
    const auto wl = Length(*w), hl = Length(*h);
    // Written as !(x > 0) so that a NaN, which strtof accepts as text, is refused too.
    if (!wl || !hl || !(*wl > 0.f) || !(*hl > 0.f)) return std::nullopt;
    return SvgViewBox{0.f, 0.f, *wl, *hl};
}

std::string SvgShowing(std::string_view svg, SvgViewBox region, int width, int height) {
    const auto root = FindRoot(svg);
    // An empty result means that no complete root tag was found.
    if (!root) return {};
    const std::string_view tag = svg.substr(root->begin, root->end - root->begin);
    // The tag without the attributes that place the drawing, then ours.
    std::string rebuilt = "<svg";
    size_t copied = 4;
    for (const Attribute& a : Attributes(tag)) {
        // The old ones have to go because XML forbids the same attribute twice in a tag. Each pass
        // copies the text since the last removed attribute, so the others keep their order and
        // spelling.
        if (a.name != "width" && a.name != "height" && a.name != "viewBox" && a.name != "preserveAspectRatio")
            continue;
        rebuilt.append(tag.substr(copied, a.begin - copied));
        copied = a.end;
    }
    // Where the closing "/>" or ">" starts, so that the new attributes go in before it and a
    // self-closing tag stays one.
    const size_t close = tag.size() - (tag.size() >= 2 && tag[tag.size() - 2] == '/' ? 2 : 1);
    rebuilt.append(tag.substr(copied, close - copied));
    while (rebuilt.size() > 4 && std::isspace(static_cast<unsigned char>(rebuilt.back()))) rebuilt.pop_back();
    // With "none" the region fills the whole picture even when the proportions differ: a 10 by 10
    // region at 200 by 100 is scaled 20 times across and 10 times down.
    rebuilt += " width=\"" + std::to_string(width) + "\" height=\"" + std::to_string(height) + "\" viewBox=\"" +
               Number(region.x) + ' ' + Number(region.y) + ' ' + Number(region.width) + ' ' + Number(region.height) +
               "\" preserveAspectRatio=\"none\"";
    rebuilt.append(tag.substr(close));
    std::string out;
    out.reserve(svg.size() + 96);
    out.append(svg.substr(0, root->begin));
    out += rebuilt;
    out.append(svg.substr(root->end));
    return out;
}

}  // namespace pel
