// The SDL render device on the headless software path: what is drawn lands where it should,
// textures, text, SVG, clipping and repeating textures.
#include "test_paths.h"
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/backend/sdl_backend.h"
#include "platform/backend/sdl_render_device.h"
#include "platform/core/log.h"
#include "platform/render/render_assets.h"
#include "tests/support/sdl_backends.h"

namespace pel::test {
namespace {

// 16x1 RGBA pixels: eight of `left`, then eight of `right`.
std::vector<uint8_t> Halves(glm::u8vec4 left, glm::u8vec4 right) {
    std::vector<uint8_t> px;
    for (int i = 0; i < 16; ++i) {
        glm::u8vec4 c = i < 8 ? left : right;
        px.insert(px.end(), {c.r, c.g, c.b, c.a});
    }
    return px;
}

class SdlDevice : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        backend = OpenHeadless(200, 100, error);
        ASSERT_TRUE(backend) << error;
        dev = &backend->Device();
    }
    // Pixel at x, y from the bottom-left.
    glm::ivec4 At(int x, int y) {
        if (pixels.empty()) {
            int w = 0, h = 0;
            EXPECT_TRUE(dev->ReadPixels(pixels, w, h));
            EXPECT_EQ(w, 200);
            EXPECT_EQ(h, 100);
        }
        const uint8_t* p = &pixels[((99 - y) * 200 + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    void Quad(TextureHandle t, glm::vec2 lo, glm::vec2 hi, glm::vec4 color, glm::vec2 uv0 = {0, 0},
              glm::vec2 uv1 = {1, 1}) {
        Vertex v[4] = {{{lo.x, lo.y}, color, {uv0.x, uv1.y}},
                       {{hi.x, lo.y}, color, {uv1.x, uv1.y}},
                       {{hi.x, hi.y}, color, {uv1.x, uv0.y}},
                       {{lo.x, hi.y}, color, {uv0.x, uv0.y}}};
        int idx[6] = {0, 1, 2, 0, 2, 3};
        dev->DrawTriangles(t, v, 4, idx, 6);
    }
    std::unique_ptr<SdlBackend> backend;
    SdlRenderDevice* dev = nullptr;
    std::vector<uint8_t> pixels;
};

TEST_F(SdlDevice, NothingToReadBeforeTheFirstFrame) {
    std::vector<uint8_t> px;
    int w, h;
    EXPECT_FALSE(dev->ReadPixels(px, w, h));
    EXPECT_EQ(dev->OutputSize(), glm::ivec2(200, 100));
    EXPECT_EQ(dev->DriverName(), "software");
}

TEST_F(SdlDevice, FlatTrianglesLandBottomUpAndBlend) {
    dev->BeginFrame({0.f, 0.f, 1.f, 1.f});
    Quad(0, {0, 0}, {50, 20}, {1, 0, 0, 1});        // bottom-left corner, red
    Quad(0, {100, 50}, {200, 100}, {1, 1, 1, 0.5f});  // top-right, half white over blue
    dev->Present();
    EXPECT_EQ(At(10, 5), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(At(10, 95), glm::ivec4(0, 0, 255, 255));
    glm::ivec4 mixed = At(150, 80);
    EXPECT_NEAR(mixed.r, 128, 3);
    EXPECT_NEAR(mixed.b, 255, 3);
}

TEST_F(SdlDevice, TexturesAreRgbaInByteOrderAndTinted) {
    // Left half red, right half green (R, G, B, A bytes).
    const auto rgba = Halves({255, 0, 0, 255}, {0, 255, 0, 255});
    TextureHandle t = dev->CreateTexture(16, 1, rgba.data());
    ASSERT_NE(t, 0u);
    EXPECT_EQ(dev->TextureSize(t), glm::ivec2(16, 1));
    dev->BeginFrame({0, 0, 0, 1});
    Quad(t, {0, 0}, {100, 50}, {1, 1, 1, 1});
    Quad(t, {100, 0}, {200, 100}, {0.5f, 0.5f, 0.5f, 1});
    Quad(t, {0, 60}, {100, 100}, {1, 1, 1, 0.5f});  // an opaque texture still fades with its tint
    dev->Present();
    EXPECT_NEAR(At(20, 80).r, 128, 3);
    EXPECT_EQ(At(20, 25), glm::ivec4(255, 0, 0, 255));
    EXPECT_EQ(At(80, 25), glm::ivec4(0, 255, 0, 255));
    EXPECT_NEAR(At(120, 50).r, 128, 2);

    const auto blue = Halves({0, 0, 255, 255}, {0, 0, 255, 255});
    dev->UpdateTexture(t, blue.data());
    pixels.clear();
    dev->BeginFrame({0, 0, 0, 1});
    Quad(t, {0, 0}, {100, 100}, {1, 1, 1, 1});
    dev->Present();
    EXPECT_EQ(At(20, 50), glm::ivec4(0, 0, 255, 255));
    EXPECT_EQ(dev->TexturesCreated(), 1u);
    dev->DestroyTexture(t);
    EXPECT_EQ(dev->TextureSize(t), glm::ivec2(0));
}

TEST_F(SdlDevice, RepeatingTexturesTileAcrossTheQuad) {
    // A red|green texture repeated twice across: red, green, red, green in four columns.
    const auto rgba = Halves({255, 0, 0, 255}, {0, 255, 0, 255});
    TextureHandle t = dev->CreateTexture(16, 1, rgba.data());
    dev->SetTextureWrap(t, true);
    dev->BeginFrame({0, 0, 0, 1});
    Quad(t, {0, 0}, {200, 100}, {1, 1, 1, 1}, {0, 0}, {2, 1});
    dev->Present();
    const int columns[] = {20, 80, 120, 180};
    for (int i = 0; i < 4; ++i) {
        glm::ivec4 c = At(columns[i], 50);
        EXPECT_EQ(c, i % 2 ? glm::ivec4(0, 255, 0, 255) : glm::ivec4(255, 0, 0, 255)) << "column " << i;
    }
}

TEST_F(SdlDevice, ClipKeepsDrawingInsideTheRectangle) {
    dev->BeginFrame({0, 0, 0, 1});
    dev->SetClip(ClipRect{0, 0, 100, 50});
    Quad(0, {0, 0}, {200, 100}, {1, 1, 1, 1});
    dev->SetClip(std::nullopt);
    dev->Present();
    EXPECT_EQ(At(50, 25).r, 255);
    EXPECT_EQ(At(150, 25).r, 0);
    EXPECT_EQ(At(50, 75).r, 0);
}

TEST_F(SdlDevice, AFontNoTextUsesForAWhileIsClosedAndOpensAgainWhenAskedFor) {
    const int title = dev->MeasureText("Game over", 64, true).x;
    ASSERT_GT(title, 0);
    EXPECT_EQ(dev->OpenFonts(), 1u);
    // A few seconds of frames whose only text is a changing score at another size.
    for (int frame = 0; frame < 200; ++frame) {
        dev->BeginFrame({0, 0, 0, 1});
        EXPECT_GT(dev->MeasureText("Score " + std::to_string(frame), 30, false).x, 0);
        dev->Present();
    }
    EXPECT_EQ(dev->OpenFonts(), 1u) << "the title's font went, the score's stays";
    // Asked for again, the title's size opens again and measures as before.
    EXPECT_GT(dev->MeasureText("Game over!", 64, true).x, title);
    EXPECT_EQ(dev->OpenFonts(), 2u);
}

TEST_F(SdlDevice, TextIsWhiteAndMeasuresLikeItDraws) {
    glm::ivec2 size;
    TextureHandle t = dev->RenderText("Score 120", 40, false, size);
    ASSERT_NE(t, 0u);
    EXPECT_EQ(size, dev->TextureSize(t));
    EXPECT_EQ(size, dev->MeasureText("Score 120", 40, false));
    EXPECT_GT(size.x, 100);
    EXPECT_GE(size.y, 40);
    EXPECT_GT(dev->MeasureText("Score 120", 40, true).x, size.x);  // bold is wider
    EXPECT_EQ(dev->MeasureText("Score 120", 80, false).x, dev->MeasureText("Score 120", 80, false).x);
    EXPECT_NEAR(dev->MeasureText("Score 120", 80, false).x, 2 * size.x, 4);
    glm::ivec2 empty{-1, -1};
    EXPECT_EQ(dev->RenderText("", 40, false, empty), 0u);
    EXPECT_EQ(empty.x, 0);

    dev->BeginFrame({0, 0, 0, 1});
    Quad(t, {0, 0}, glm::vec2(size), {1, 1, 1, 1});
    dev->Present();
    int bright = 0;
    for (int y = 0; y < size.y && y < 100; ++y)
        for (int x = 0; x < size.x && x < 200; ++x) {
            glm::ivec4 c = At(x, y);
            if (c.r > 200) {
                ++bright;
                EXPECT_EQ(c.r, c.g);  // white ink, no colour fringes
                EXPECT_EQ(c.g, c.b);
            }
        }
    EXPECT_GT(bright, 100);
}

TEST_F(SdlDevice, SvgRasterisesAtTheAskedSize) {
    TextureHandle t = dev->LoadSvg(PELMORIX_SOURCE_DIR "/assets/gallery/star.svg", 64, 64);
    ASSERT_NE(t, 0u);
    EXPECT_EQ(dev->TextureSize(t), glm::ivec2(64, 64));
    EXPECT_EQ(dev->LoadSvg("/nonexistent/file.svg", 64, 64), 0u);
}

std::string WriteSvg(const std::string& name, const std::string& text) {
    const std::string path = ::testing::TempDir() + "/" + name;
    std::ofstream(path) << text;
    return path;
}

TEST_F(SdlDevice, SvgIsStretchedToAnySize) {
    // A square drawing, left half red and right half blue, made 200 x 100: the halves stay halves.
    const std::string path = WriteSvg("halves.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"
        viewBox="0 0 10 10"><rect width="5" height="10" fill="#ff0000"/><rect x="5" width="5" height="10"
        fill="#0000ff"/></svg>)");
    TextureHandle t = dev->LoadSvg(path, 200, 100);
    ASSERT_NE(t, 0u);
    EXPECT_EQ(dev->TextureSize(t), glm::ivec2(200, 100));
    dev->BeginFrame({0, 0, 0, 1});
    Quad(t, {0, 0}, {200, 100}, {1, 1, 1, 1});
    dev->Present();
    for (int y : {1, 50, 98}) {
        EXPECT_EQ(At(2, y), glm::ivec4(255, 0, 0, 255)) << y;
        EXPECT_EQ(At(98, y), glm::ivec4(255, 0, 0, 255)) << y;
        EXPECT_EQ(At(101, y), glm::ivec4(0, 0, 255, 255)) << y;
        EXPECT_EQ(At(198, y), glm::ivec4(0, 0, 255, 255)) << y;
    }
}

TEST_F(SdlDevice, LargeSvgIsMadeInBandsWithoutSeams) {
    // Large enough to be rasterised in several bands on several threads. Stripes of red, green
    // and blue, seven rows each, show any band shifted, stretched or missing a row.
    constexpr int kW = 160, kH = 1200;
    std::string svg = R"(<?xml version="1.0"?>
        <!-- a <svg in a comment is not the root -->
        <svg xmlns="http://www.w3.org/2000/svg" width="16" height="1200" viewBox="0 0 16 1200">)";
    const char* colours[3] = {"#ff0000", "#00ff00", "#0000ff"};
    for (int i = 0; i * 7 < kH; ++i)
        svg += "<rect y=\"" + std::to_string(i * 7) + "\" width=\"16\" height=\"7\" fill=\"" + colours[i % 3] + "\"/>";
    svg += "</svg>";
    TextureHandle t = dev->LoadSvg(WriteSvg("tall.svg", svg), kW, kH);
    ASSERT_NE(t, 0u);
    EXPECT_EQ(dev->TextureSize(t), glm::ivec2(kW, kH));
    // Every row, a hundred at a time, copied texel for pixel.
    for (int top = 0; top < kH; top += 100) {
        pixels.clear();
        dev->BeginFrame({0, 0, 0, 1});
        Quad(t, {0.f, 0.f}, {float(kW), 100.f}, {1, 1, 1, 1}, {0.f, top / float(kH)}, {1.f, (top + 100) / float(kH)});
        dev->Present();
        for (int row = 0; row < 100; ++row) {
            const int stripe = ((top + row) / 7) % 3;
            const glm::ivec4 expected(stripe == 0 ? 255 : 0, stripe == 1 ? 255 : 0, stripe == 2 ? 255 : 0, 255);
            ASSERT_EQ(At(80, 99 - row), expected) << "texture row " << top + row;
            ASSERT_EQ(At(2, 99 - row), expected) << "texture row " << top + row;
        }
    }
}

TEST_F(SdlDevice, LargeSvgMadeBandByBandIsThePictureMadeWhole) {
    // Made band by band into its texture, a large picture must be the one rasterised in one
    // piece: every row in its place, edges on whole pixels alike, slanted and round edges
    // within the rasteriser's anti-aliasing (each band is placed by its own view box).
    constexpr int kW = 200, kH = 2048, kRows = 64;
    const std::string path = WriteSvg("bands.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="1024"
        viewBox="0 0 100 1024"><rect width="100" height="1024" fill="#203040"/>
        <rect x="10" y="3" width="30" height="1015" fill="#ffcc00"/>
        <rect x="0" y="131" width="100" height="7" fill="#ff0000"/>
        <rect x="0" y="600" width="100" height="1" fill="#00ff00"/>
        <polygon points="50,0 100,1024 60,1024" fill="#0088ff"/>
        <circle cx="70" cy="300" r="25" fill="#ffffff"/></svg>)");
    std::vector<uint8_t> whole;
    ASSERT_TRUE(dev->RasterizeSvg(path, kW, kH, whole));
    TextureHandle t = dev->LoadSvg(path, kW, kH);
    ASSERT_NE(t, 0u);
    size_t same = 0, total = 0;
    for (int top = 0; top < kH; top += kRows) {
        pixels.clear();
        dev->BeginFrame({0, 0, 0, 1});
        Quad(t, {0.f, 0.f}, {float(kW), float(kRows)}, {1, 1, 1, 1}, {0.f, top / float(kH)},
             {1.f, (top + kRows) / float(kH)});
        dev->Present();
        for (int row = 0; row < kRows; ++row)
            for (int x = 0; x < kW; ++x) {
                const uint8_t* w = &whole[(static_cast<size_t>(top + row) * kW + x) * 4];
                const glm::ivec4 expected(w[0], w[1], w[2], w[3]), got = At(x, kRows - 1 - row);
                ++total;
                if (got == expected) {
                    ++same;
                    continue;
                }
                // Left of the slanted edge and the circle every edge is on whole pixels: exact.
                ASSERT_GE(x, 90) << "texture row " << top + row << ", column " << x;
                // There only anti-aliasing may differ.
                for (int c = 0; c < 4; ++c)
                    ASSERT_NEAR(got[c], expected[c], 48) << "texture row " << top + row << ", column " << x;
            }
    }
    EXPECT_GT(same, total * 99 / 100);
}

TEST_F(SdlDevice, APartOfAPictureHoldsTheWholePicturesTexelsThere) {
    // A part of a large picture, made on its own, must be the whole picture's texels there: a
    // picture drawn past the screen's edges is made only where it shows and must look the same.
    // Parts start at odd texels across and down, of an opaque picture with edges on whole and
    // on half texels and a gradient. (Slanted edges come out within the rasteriser's
    // anti-aliasing, as for bands: see above.)
    constexpr int kW = 1210, kH = 730;
    const std::string path = WriteSvg("wide.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1210" height="730"
        viewBox="0 0 605 365"><defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="0">
        <stop offset="0" stop-color="#103050"/><stop offset="1" stop-color="#a0c0e0"/></linearGradient></defs>
        <rect width="605" height="365" fill="url(#g)"/>
        <rect x="101" y="40" width="203" height="13" fill="#ffcc00"/>
        <rect x="380.25" y="200.75" width="150.5" height="90.5" fill="#2a8a3a"/>
        <rect x="250" y="300" width="300" height="40" fill="#1d6b2c" fill-opacity="0.8"/></svg>)svg");
    std::vector<uint8_t> whole;
    ASSERT_TRUE(dev->RasterizeSvg(path, kW, kH, whole));
    for (const glm::ivec4 region : {glm::ivec4{0, 0, 200, 100}, glm::ivec4{333, 17, 200, 100},
                                    glm::ivec4{801, 611, 200, 100}, glm::ivec4{477, 171, 200, 100}}) {
        TextureHandle t = dev->LoadSvgRegion(path, {kW, kH}, region, glm::ivec2(0), 0);
        ASSERT_NE(t, 0u);
        EXPECT_EQ(dev->TextureSize(t), glm::ivec2(200, 100));
        pixels.clear();
        dev->BeginFrame({0, 0, 0, 1});
        // Drawn with the whole picture's texture coordinates, as the sprite cache draws a part.
        Quad(t, {0.f, 0.f}, {200.f, 100.f}, {1, 1, 1, 1}, {region.x / float(kW), region.y / float(kH)},
             {(region.x + 200) / float(kW), (region.y + 100) / float(kH)});
        dev->Present();
        int worst = 0;
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x) {
                const uint8_t* w = &whole[(static_cast<size_t>(region.y + y) * kW + static_cast<size_t>(region.x + x)) * 4];
                const glm::ivec4 got = At(x, 99 - y);
                for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(got[c] - int(w[c])));
            }
        EXPECT_LE(worst, 2) << "part at " << region.x << "," << region.y;
        dev->DestroyTexture(t);
    }
}

TEST_F(SdlDevice, APartDrawnStretchedAndBlendedIsSampledAsTheWholePicture) {
    // Stretched and blended, a quad is filled by triangles, whose texels SDL takes from the
    // corners' coordinates truncated to whole texels of the texture: a part drawn with the whole
    // picture's coordinates must come out pixel for pixel as the whole drawn the same way,
    // wherever the part starts (here two texels before what shows, as the sprite cache makes it).
    constexpr int kW = 1210, kH = 730;
    const std::string path = WriteSvg("wide2.svg", R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="1210" height="730"
        viewBox="0 0 605 365"><rect x="101" y="40" width="203" height="13" fill="#ffcc00"/>
        <rect x="380.25" y="200.75" width="150.5" height="90.5" fill="#2a8a3a"/>
        <circle cx="300" cy="60" r="30" fill="#ffffff"/></svg>)svg");
    TextureHandle whole = dev->LoadSvg(path, kW, kH);
    ASSERT_NE(whole, 0u);
    for (const glm::ivec2 at : {glm::ivec2{333, 17}, glm::ivec2{700, 380}}) {
        TextureHandle part = dev->LoadSvgRegion(path, {kW, kH}, {at.x - 2, at.y - 2, 186, 96}, glm::ivec2(0), 0);
        ASSERT_NE(part, 0u);
        const glm::vec2 uv0{at.x / float(kW), at.y / float(kH)}, uv1{(at.x + 180) / float(kW), (at.y + 90) / float(kH)};
        std::vector<uint8_t> fromWhole, fromPart;
        int w = 0, h = 0;
        for (auto [t, out] : {std::pair{whole, &fromWhole}, std::pair{part, &fromPart}}) {
            dev->BeginFrame({0, 0, 0, 1});
            Quad(t, {0.f, 0.f}, {200.f, 100.f}, {1, 1, 1, 0.9f}, uv0, uv1);
            dev->Present();
            ASSERT_TRUE(dev->ReadPixels(*out, w, h));
        }
        ASSERT_EQ(fromWhole.size(), fromPart.size());
        size_t differ = 0;
        for (size_t i = 0; i < fromWhole.size(); ++i) differ += fromWhole[i] != fromPart[i];
        EXPECT_EQ(differ, 0u) << "part at " << at.x << "," << at.y;
        dev->DestroyTexture(part);
    }
}

TEST_F(SdlDevice, SvgRasterisesIntoPixelsInTheirColoursAndSmoothArtIsToldApart) {
    // The smooth backdrops of the product and a picture with edges, rasterised as the sprite
    // cache's probe does.
    std::vector<uint8_t> px;
    ASSERT_TRUE(dev->RasterizeSvg(PELMORIX_SOURCE_DIR "/assets/sortit/background.svg", 36, 64, px));
    ASSERT_EQ(px.size(), size_t{36} * 64 * 4);
    // The top of the gradient is #3b2a8c, opaque.
    EXPECT_NEAR(px[0], 0x3b, 3);
    EXPECT_NEAR(px[1], 0x2a, 3);
    EXPECT_NEAR(px[2], 0x8c, 3);
    EXPECT_EQ(px[3], 255);
    EXPECT_TRUE(RenderAssets::IsSmooth(px.data(), 36, 64, RenderAssets::kSmoothStep));
    struct Art {
        const char* file;
        int w, h;  // in the art's own proportions, at the probe sizes the cache uses
    };
    for (const Art& a : {Art{"/assets/stackit/bg_dawn.svg", 256, 256}, Art{"/assets/lumberman/sky.svg", 32, 128},
                         Art{"/assets/shell/menu_bg.svg", 32, 512}}) {
        ASSERT_TRUE(dev->RasterizeSvg(std::string(PELMORIX_SOURCE_DIR) + a.file, a.w, a.h, px)) << a.file;
        EXPECT_TRUE(RenderAssets::IsSmooth(px.data(), a.w, a.h, RenderAssets::kSmoothStep)) << a.file;
    }
    for (const Art& a : {Art{"/assets/gallery/star.svg", 96, 96}, Art{"/assets/other/dart_wall.svg", 96, 96},
                         Art{"/assets/lumberman/hills.svg", 300, 100}}) {
        ASSERT_TRUE(dev->RasterizeSvg(std::string(PELMORIX_SOURCE_DIR) + a.file, a.w, a.h, px)) << a.file;
        EXPECT_FALSE(RenderAssets::IsSmooth(px.data(), a.w, a.h, RenderAssets::kSmoothStep)) << a.file;
    }
    EXPECT_FALSE(dev->RasterizeSvg("/nonexistent/file.svg", 8, 8, px));
}

TEST_F(SdlDevice, PicturesStillBeingMadeCanBeSizedFreedOrDrawnAtOnce) {
    // Rasterised on worker threads: the size is known at once, freeing one that is not done
    // waits for it, and one drawn right away shows (its texture made when the frame is drawn).
    const std::string star = PELMORIX_SOURCE_DIR "/assets/gallery/star.svg";
    TextureHandle dropped = dev->LoadSvg(star, 900, 900);
    ASSERT_NE(dropped, 0u);
    EXPECT_EQ(dev->TextureSize(dropped), glm::ivec2(900, 900));
    dev->DestroyTexture(dropped);
    EXPECT_EQ(dev->TextureSize(dropped), glm::ivec2(0));
    const std::string path = WriteSvg("green.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"
        viewBox="0 0 4 4"><rect width="4" height="4" fill="#00ff00"/></svg>)");
    TextureHandle green = dev->LoadSvg(path, 400, 400);
    dev->BeginFrame({0, 0, 0, 1});
    Quad(green, {0, 0}, {200, 100}, {1, 1, 1, 1}, {0.f, 0.f}, {0.5f, 0.25f});
    dev->Present();
    EXPECT_EQ(At(100, 50), glm::ivec4(0, 255, 0, 255));
    // A broken drawing draws nothing (and never the flat colour of an untextured quad).
    Log::SetStderr(false);
    Log::StartCapture();
    const std::string bad = WriteSvg("bad.svg", "<svg width=\"10\" height=\"10\"><rect width='1' height=");
    TextureHandle broken = dev->LoadSvg(bad, 50, 50);
    pixels.clear();
    dev->BeginFrame({0, 0, 1, 1});
    if (broken) Quad(broken, {0, 0}, {200, 100}, {1, 1, 1, 1});
    dev->Present();
    EXPECT_EQ(At(100, 50), glm::ivec4(0, 0, 255, 255));
    Log::StopCapture();
    Log::SetStderr(true);
}

TEST_F(SdlDevice, ThickLinesCoverTheirWidth) {
    dev->BeginFrame({0, 0, 0, 1});
    const glm::vec2 pts[] = {{20, 50}, {180, 50}};
    dev->DrawLines(pts, 2, {0, 1, 0, 1}, 10.f);
    dev->Present();
    EXPECT_EQ(At(100, 52).g, 255);
    EXPECT_EQ(At(100, 47).g, 255);
    EXPECT_EQ(At(100, 60).g, 0);
}

}  // namespace
}  // namespace pel::test
