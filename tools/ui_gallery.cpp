/*
 * Builds two interfaces from the same small helpers: a full page of sample widgets and a heads-up
 * bar for another scene. Each builder creates its own event system and canvas, then hangs cards,
 * layouts, labels and buttons under it. Clicks and presses are handled by small components that
 * hold references to the widgets they change; the builders fill those in right after adding the
 * component, and OnCreate attaches the callbacks. Calling both builders on one scene would create
 * two event systems.
 */
#include "tools/ui_gallery.h"

#include <string>

#include "platform/core/dump.h"
#include "platform/core/engine.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/horizontal_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/pointer_down_handler.h"
#include "platform/ui/ui_build.h"
#include "platform/ui/ui_rect.h"
#include "platform/ui/vertical_layout.h"

namespace pel {

namespace {
// Splits 0xRRGGBB into channels from 0 to 1, with alpha given apart: 0xFF6B6B gives 1, 107/255
// (about 0.42) and 0.42.
glm::vec4 Hex(uint32_t rgb, float a = 1.f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.f, static_cast<float>((rgb >> 8) & 0xFF) / 255.f,
            static_cast<float>(rgb & 0xFF) / 255.f, a};
}

constexpr uint32_t kInk = 0x2B2D42;
const glm::vec4 kCoral = Hex(0xFF6B6B), kSun = Hex(0xFFC93C), kMint = Hex(0x4CC38A), kSky = Hex(0x4D96FF),
                kGrape = Hex(0x9B5DE5), kWhite = Hex(0xFFFFFF);

// Scales the colour channels and leaves alpha alone, so a translucent colour stays as translucent.
glm::vec4 Darker(glm::vec4 c, float k = 0.78f) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// A raised, rounded button: a darker lip under the face, a bold white caption.
Entity& MakeButton(Entity& parent, const std::string& name, const std::string& text, glm::vec4 color,
                   glm::vec2 size) {
    // Corner radius and caption size follow the height, so buttons of different sizes keep their
    // proportions: a height of 110 gives a radius of 35.2 and a caption of 46.2. A width of 0 is
    // fine where the parent layout controls child widths.
    Entity& e = CreateImage(parent, name, color);
    e.Get<UiRect>()->SetCentered(size);
    Image& face = *e.Get<Image>();
    face.shape = Image::Shape::RoundedRect;
    face.cornerRadius = size.y * 0.32f;
    face.shadow = true;
    // Without blur the shadow is a hard-edged copy of the face, shifted 10 down, which makes the
    // lip.
    face.shadowBlur = 0.f;
    face.shadowOffset = {0.f, -10.f};
    face.shadowColor = Darker(color, 0.7f);
    e.Add<Button>();
    Entity& caption = CreateLabel(e, "Text", text, size.y * 0.42f, kWhite);
    caption.Get<UiRect>()->SetStretch(16.f, 8.f, 16.f, 8.f);
    Label& l = *caption.Get<Label>();
    l.bold = true;
    l.bestFit = true;
    l.shadow = true;
    l.shadowColor = Darker(color, 0.55f);
    l.shadowOffset = {0.f, -4.f};
    return e;
}

// Counts the clicks of a button on its label.
class GalleryTapCounter : public Component {
public:
    Ref<Label> label;
    Ref<Button> button;
    int taps = 0;
    // The button must be set before this runs, or no listener is attached and taps stay at 0. The
    // listener captures this component, so the component has to live as long as the button can
    // call it.
    void OnCreate() override {
        if (button)
            button->AddListener([this] {
                ++taps;
                // The label is tested at click time, so counting goes on without one.
                if (label) label->text = "Taps: " + std::to_string(taps);
            });
    }
    void DumpFields(FieldSink& out) const override { out.Field("taps", taps); }
};

// Turns its tile coral when a finger goes down on it.
class GalleryTileFlip : public Component {
public:
    void OnCreate() override {
        // Looks on its own entity, so the PointerDownHandler and the Image have to be there before
        // OnCreate runs; without a handler the tile ignores presses.
        auto* handler = GetEntity().Get<PointerDownHandler>();
        Ref<Image> image = GetEntity().Get<Image>();
        if (handler)
            handler->onPointerDown = [image](const PointerEventData&) {
                if (image) image->color = kCoral;
            };
    }
};

// Anchored to the middle of the parent's top edge, so anchorTop.y is negative and counts
// downwards. A card at -340 with a height of 520 ends at -860, and whatever comes below has to
// start lower than that.
Entity& MakeCard(Entity& parent, const std::string& name, glm::vec2 anchorTop, glm::vec2 size) {
    Entity& card = CreateImage(parent, name, kWhite);
    card.Get<UiRect>()->SetAnchored({0.5f, 1.f}, {0.5f, 1.f}, anchorTop, size);
    Image& img = *card.Get<Image>();
    img.shape = Image::Shape::RoundedRect;
    img.cornerRadius = 40.f;
    img.shadow = true;
    img.shadowColor = {0.1f, 0.15f, 0.35f, 0.18f};
    img.shadowOffset = {0.f, -12.f};
    img.shadowBlur = 24.f;
    return card;
}

// Adds ten to its label on every click of its button.
class GalleryScorer : public Component {
public:
    Ref<Label> label;
    Ref<Button> button;
    // Has to match the text the score label is built with, since the label is rewritten on a click
    // and not before: the first click shows 130.
    int score = 120;
    void OnCreate() override {
        if (button)
            button->AddListener([this] {
                score += 10;
                if (label) label->text = std::to_string(score);
            });
    }
    void DumpFields(FieldSink& out) const override { out.Field("score", score); }
};

// The heading takes the strip from 24 to 84 below the card's top edge. The content areas of the
// cards leave 90 or 100 free at the top to stay clear of it.
Entity& MakeHeading(Entity& card, const std::string& text) {
    Entity& h = CreateLabel(card, "Heading", text, 40.f, Hex(kInk, 0.55f));
    h.Get<UiRect>()->SetStretchWidth(1.f, 60.f, -24.f, 40.f, 40.f);
    Label& l = *h.Get<Label>();
    l.bold = true;
    l.alignment = UiAlign::MiddleLeft;
    return h;
}
}  // namespace

void AddGalleryInterface(SceneBuilder& scene) {
    Engine& engine = scene.GetEngine();
    scene.Create("EventSystem").Add<EventSystem>();
    Entity& root = CreateCanvas(engine, "HudCanvas", 0);
    Entity& bar = CreateImage(root, "HudBar", Hex(0xFFFFFF, 0.9f));
    bar.Get<UiRect>()->SetStretchWidth(1.f, 210.f, -30.f, 24.f, 24.f);
    Image& glass = *bar.Get<Image>();
    glass.shape = Image::Shape::RoundedRect;
    glass.cornerRadius = 48.f;
    glass.shadow = true;
    glass.shadowColor = {0.1f, 0.2f, 0.4f, 0.16f};
    glass.shadowOffset = {0.f, -8.f};
    glass.shadowBlur = 18.f;
    HorizontalLayout& row = bar.Add<HorizontalLayout>();
    // The four items are 150, 290, 200 and 220 wide; with three gaps of 26 they need 938 units
    // between the side paddings. A new or wider item has to fit in what the screen leaves.
    row.padding = {24.f, 24.f, 20.f, 20.f};
    row.spacing = 26.f;
    row.childAlignment = UiAlign::MiddleCenter;

    // A round pause button with its two bars.
    Entity& pause = MakeButton(bar, "PauseButton", "", kCoral, {150.f, 150.f});
    // Replaces the rounded shape from MakeButton; equal width and height keep it round.
    pause.Get<Image>()->shape = Image::Shape::Circle;
    // Each bar is 22 wide and centred 22 off the middle, so they span -33 to -11 and 11 to 33,
    // with a gap as wide as a bar.
    for (float x : {-22.f, 22.f}) {
        Entity& stripe = CreateImage(pause, "Bar", kWhite);
        stripe.Get<UiRect>()->SetCentered({22.f, 62.f}, {x, 0.f});
        stripe.Get<Image>()->shape = Image::Shape::RoundedRect;
        stripe.Get<Image>()->cornerRadius = 8.f;
        // Keeps the bars from catching the pointer, so a press on them goes to the button beneath.
        stripe.Get<Image>()->raycastTarget = false;
    }

    // The score: a small caption over a big outlined number.
    Entity& scoreBlock = CreateUiElement(bar, "ScoreBlock");
    scoreBlock.Get<UiRect>()->SetCentered({290.f, 160.f});
    VerticalLayout& column = scoreBlock.Add<VerticalLayout>();
    // The column sets the widths, which is why both labels give 0 for theirs. Their heights, 46
    // and 100, add up to 146 of the block's 160.
    column.controlChildWidth = true;
    column.childAlignment = UiAlign::MiddleCenter;
    Entity& caption = CreateLabel(scoreBlock, "ScoreCaption", "SCORE", 34.f, Hex(kInk, 0.55f));
    caption.Get<UiRect>()->SetSize({0.f, 46.f});
    caption.Get<Label>()->bold = true;
    Entity& score = CreateLabel(scoreBlock, "Score", "120", 84.f, kSun);
    score.Get<UiRect>()->SetSize({0.f, 100.f});
    Label& sl = *score.Get<Label>();
    sl.bold = true;
    sl.outline = true;
    sl.outlineColor = Darker(kCoral, 0.75f);
    sl.outlineWidth = 5.f;

    // Lives: a grid of small discs, the last two spent.
    Entity& lives = CreateUiElement(bar, "Lives");
    lives.Get<UiRect>()->SetCentered({200.f, 130.f});
    GridLayout& grid = lives.Add<GridLayout>();
    grid.cellSize = {52.f, 52.f};
    grid.spacing = {18.f, 18.f};
    grid.constraint = GridLayout::Constraint::FixedColumnCount;
    // Three columns of 52 with two gaps of 18 take 192 of the 200 width, and six discs make two
    // rows, 122 of the 130 height. More discs or larger cells need a larger block.
    grid.constraintCount = 3;
    grid.childAlignment = UiAlign::MiddleCenter;
    for (int i = 0; i < 6; ++i) {
        Entity& life = CreateImage(lives, "Life" + std::to_string(i + 1), i < 4 ? kMint : Hex(0xD5DCE8));
        life.Get<Image>()->shape = Image::Shape::Circle;
    }

    Entity& add = MakeButton(bar, "ScoreButton", "+10", kSky, {220.f, 120.f});
    GalleryScorer& scorer = add.Add<GalleryScorer>();
    // The scorer sits on the button entity but writes to the label in the score block, so both
    // references are set here.
    scorer.label = score.Get<Label>();
    scorer.button = add.Get<Button>();
}

void BuildUiGallery(SceneBuilder& scene) {
    Engine& engine = scene.GetEngine();
    scene.Create("EventSystem").Add<EventSystem>();
    Entity& root = CreateCanvas(engine, "GalleryCanvas", 0);

    Entity& bg = CreateImage(root, "Background", Hex(0xEAF2FF));
    bg.Get<UiRect>()->SetStretch();
    Entity& band = CreateImage(root, "Band", kSky);
    band.Get<UiRect>()->SetStretchWidth(1.f, 300.f);
    Entity& title = CreateLabel(root, "Title", "Interface Gallery", 84.f, kWhite);
    title.Get<UiRect>()->SetAnchored({0.5f, 1.f}, {0.5f, 1.f}, {0.f, -70.f}, {960.f, 120.f});
    Label& tl = *title.Get<Label>();
    tl.bold = true;
    tl.shadow = true;
    tl.shadowColor = Darker(kSky, 0.6f);
    tl.shadowOffset = {0.f, -5.f};
    Entity& subtitle = CreateLabel(root, "Subtitle", "Tap the buttons", 44.f, Hex(0xDDEBFF));
    subtitle.Get<UiRect>()->SetAnchored({0.5f, 1.f}, {0.5f, 1.f}, {0.f, -190.f}, {960.f, 60.f});

    // Buttons in a column; the first counts its taps.
    Entity& buttons = MakeCard(root, "ButtonsCard", {0.f, -340.f}, {960.f, 520.f});
    MakeHeading(buttons, "BUTTONS");
    Entity& column = CreateUiElement(buttons, "Column");
    column.Get<UiRect>()->SetStretch(60.f, 40.f, 60.f, 100.f);
    VerticalLayout& v = column.Add<VerticalLayout>();
    v.spacing = 28.f;
    v.controlChildWidth = true;
    v.childAlignment = UiAlign::UpperCenter;
    // Width 0 is filled in by the column, which controls child widths; the height of 110 is the
    // button's own.
    Entity& play = MakeButton(column, "PlayButton", "PLAY", kMint, {0.f, 110.f});
    MakeButton(column, "SettingsButton", "SETTINGS", kSky, {0.f, 110.f});
    Entity& off = MakeButton(column, "DisabledButton", "LOCKED", kGrape, {0.f, 110.f});
    // Shows a button that does not respond, next to two that do.
    off.Get<Button>()->interactable = false;

    Entity& counter = CreateLabel(root, "TapCount", "Taps: 0", 40.f, Hex(kInk));
    // Placed on the root by hand, 12 below the buttons card, which ends at -860. It ends at -928,
    // and the labels card starts at -950.
    counter.Get<UiRect>()->SetAnchored({0.5f, 1.f}, {0.5f, 1.f}, {0.f, -872.f}, {900.f, 56.f});
    GalleryTapCounter& tapper = counter.Add<GalleryTapCounter>();
    tapper.label = counter.Get<Label>();
    // The counter lives on the label's entity and listens to the play button, so the other buttons
    // do not change the count.
    tapper.button = play.Get<Button>();

    // Labels at several sizes and styles.
    Entity& labels = MakeCard(root, "LabelsCard", {0.f, -950.f}, {960.f, 330.f});
    MakeHeading(labels, "LABELS");
    Entity& lcol = CreateUiElement(labels, "Column");
    lcol.Get<UiRect>()->SetStretch(40.f, 24.f, 40.f, 90.f);
    VerticalLayout& lv = lcol.Add<VerticalLayout>();
    lv.controlChildWidth = true;
    lv.spacing = 4.f;
    struct Sample {
        const char* text;
        float size;
        bool bold, outline;
        glm::vec4 color;
    };
    for (const Sample& s : {Sample{"Small print 32", 32.f, false, false, Hex(kInk, 0.7f)},
                            Sample{"Body text 44", 44.f, false, false, Hex(kInk)},
                            Sample{"SCORE 128", 64.f, true, true, kSun}}) {
        // The sample text also serves as the entity's name, so changing the text renames the
        // entity.
        Entity& l = CreateLabel(lcol, s.text, s.text, s.size, s.color);
        // Rows are 1.2 times the text size: 38.4, 52.8 and 76.8. With two gaps of 4 that is 176,
        // within the 216 the card leaves after its margins.
        l.Get<UiRect>()->SetSize({0.f, s.size * 1.2f});
        Label& lab = *l.Get<Label>();
        lab.bold = s.bold;
        lab.outline = s.outline;
        lab.outlineColor = Darker(kCoral, 0.8f);
        lab.outlineWidth = 4.f;
    }

    // Images in a row: shapes, border, colours.
    Entity& images = MakeCard(root, "ImagesCard", {0.f, -1310.f}, {960.f, 250.f});
    MakeHeading(images, "IMAGES AND ROW");
    Entity& row = CreateUiElement(images, "Row");
    row.Get<UiRect>()->SetStretch(40.f, 30.f, 40.f, 90.f);
    HorizontalLayout& h = row.Add<HorizontalLayout>();
    h.spacing = 36.f;
    h.childAlignment = UiAlign::MiddleCenter;
    const glm::vec4 swatch[] = {kCoral, kSun, kMint, kSky, kGrape};
    for (int i = 0; i < 4; ++i) {
        Entity& s = CreateImage(row, "Swatch" + std::to_string(i), swatch[i]);
        s.Get<UiRect>()->SetCentered({110.f, 110.f});
        Image& img = *s.Get<Image>();
        // Even indices become circles and odd ones rounded squares; the corner radius set next
        // matters for the latter.
        img.shape = i % 2 == 0 ? Image::Shape::Circle : Image::Shape::RoundedRect;
        img.cornerRadius = 28.f;
        // Index 2 is the mint swatch, and the border is a darker mint; reordering the colours
        // would break that match.
        if (i == 2) {
            img.borderWidth = 10.f;
            img.borderColor = Darker(kMint, 0.7f);
        }
    }
    Entity& star = CreateImage(row, "Star", kWhite);  // SVG art, kept in proportion
    // The row has 250 - 90 - 30 = 130 units of height, so the star fills it exactly.
    star.Get<UiRect>()->SetCentered({130.f, 130.f});
    star.Get<Image>()->svg = "gallery/star.svg";
    star.Get<Image>()->preserveAspect = true;

    // A grid that wraps by width, centred, with numbered tiles.
    Entity& gridCard = MakeCard(root, "GridCard", {0.f, -1590.f}, {960.f, 290.f});
    MakeHeading(gridCard, "GRID");
    Entity& grid = CreateUiElement(gridCard, "Grid");
    grid.Get<UiRect>()->SetStretch(40.f, 24.f, 40.f, 90.f);
    GridLayout& g = grid.Add<GridLayout>();
    // The grid is 880 wide: five tiles and four gaps take 830, while six would need 1000, so ten
    // tiles wrap into two rows. Those take 170 of the 176 units of height.
    g.cellSize = {150.f, 76.f};
    g.spacing = {20.f, 18.f};
    g.childAlignment = UiAlign::MiddleCenter;
    for (int i = 0; i < 10; ++i) {
        // Colours alternate by index. With five tiles in a row, the sixth differs from the first
        // above it, which gives a checkerboard; an even number per row would give stripes.
        Entity& t = CreateImage(grid, "Tile" + std::to_string(i + 1), i % 2 ? Hex(0xFFE8A3) : Hex(0xD7E6FF));
        Image& img = *t.Get<Image>();
        img.shape = Image::Shape::RoundedRect;
        img.cornerRadius = 20.f;
        Entity& n = CreateLabel(t, "Number", std::to_string(i + 1), 40.f, Hex(kInk));
        n.Get<UiRect>()->SetStretch();
        n.Get<Label>()->bold = true;
        // Tiles take presses directly: a pressed tile turns coral.
        t.Add<PointerDownHandler>();
        t.Add<GalleryTileFlip>();
    }
}

}  // namespace pel
