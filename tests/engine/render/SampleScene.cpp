/*
 * Builds a fixed 3D scene and, when the UI is compiled in, a screen overlay, both from code alone
 * so that they come out the same on each call. Small helpers create one object with one component,
 * and the two Build functions lay these out along a lane running from z 0 to 80, and around the
 * edges of a canvas. The world owns what is created; materials are shared pointers, so parts given
 * the same one change together. Nothing is stepped or drawn here: the caller does that, and
 * particles appear only once the world steps.
 */
#include "tests/engine/render/SampleScene.h"

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/WorldRenderers.h"
#if RENDER_TESTS_WITH_UI
#include "engine/ui/Ui.h"
#endif

namespace engine::testing {
namespace {

// Makes a new material on each call, named after its colour. Callers may therefore go on to change
// the result, and must keep it in a variable if several parts are to share it.
MaterialRef Lit(const char* hex, float shininess = 0.0f) {
    auto m = std::make_shared<Material>(hex);
    m->color = HexColor(hex);
    m->shininess = shininess;
    return m;
}

// Creates one mesh object. With a parent the position is relative to it; with nullptr the object
// is a root and the position is in the world. shape may be empty, which leaves the default
// dimensions.
GameObject* Part(World& w, const char* name, Transform* parent, PrimitiveType type, glm::vec3 position, MaterialRef material,
                 const std::function<void(MeshRenderer&)>& shape = nullptr) {
    GameObject* o = w.CreateObject(name);
    if (parent) o->transform().SetParent(parent, false);
    // Comes after SetParent, so the position is measured from the new parent and not from the
    // world origin.
    o->transform().SetLocalPosition(position);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = type;
    r->material = std::move(material);
    // Runs last, so it sees the finished component and can override anything set above.
    if (shape) shape(*r);
    return o;
}

// Assembles the figure under one root at ground level. Heights are measured from that root, so
// moving it moves the whole figure.
void Figure(World& w, glm::vec3 at) {
    GameObject* root = w.CreateObject("Mother");
    root->transform().SetPosition(at);
    Transform* t = &root->transform();
    const MaterialRef skin = Lit("#FFD5B5"), dress = Lit("#FF8FBF", 0.2f), apron = Lit("#FFFFFF"), hair = Lit("#8A5230");
    // Returns a shape function for Part. It copies r and h because the parameters are gone by the
    // time Part calls it.
    auto capsule = [](float r, float h) { return [r, h](MeshRenderer& m) { m.radius = r; m.height = h; }; };
    Part(w, "Body", t, PrimitiveType::Capsule, {0, 0.95f, 0}, dress, capsule(0.3f, 0.95f));
    Part(w, "Skirt", t, PrimitiveType::Cone, {0, 0.72f, 0}, dress, [](MeshRenderer& m) { m.radius = 0.45f; m.height = 0.6f; });
    Part(w, "Apron", t, PrimitiveType::RoundedBox, {0, 0.85f, 0.27f}, apron, [](MeshRenderer& m) {
        m.size = {0.38f, 0.5f, 0.06f};
        m.cornerRadius = 0.03f;
    });
    Part(w, "Head", t, PrimitiveType::Sphere, {0, 1.62f, 0}, skin, [](MeshRenderer& m) { m.radius = 0.27f; });
    // Slightly larger than the head and shifted up and towards +z, so it covers the top and that
    // side and leaves the lower part on the -z side bare.
    Part(w, "Hair", t, PrimitiveType::Sphere, {0, 1.7f, 0.06f}, hair, [](MeshRenderer& m) { m.radius = 0.28f; });
    Part(w, "Ponytail", t, PrimitiveType::Capsule, {0, 1.55f, 0.32f}, hair, capsule(0.09f, 0.45f));
    // s mirrors each limb to the other side.
    for (float s : {-1.0f, 1.0f}) {
        GameObject* arm = Part(w, "Arm", t, PrimitiveType::Capsule, {s * 0.4f, 1.0f, 0}, skin, capsule(0.08f, 0.62f));
        arm->transform().SetLocalEulerAngles({s * 20.0f, 0, s * 12.0f});
        GameObject* leg = Part(w, "Leg", t, PrimitiveType::Capsule, {s * 0.14f, 0.3f, 0}, skin, capsule(0.09f, 0.62f));
        // The sign is opposite to the arm's, so on each side arm and leg swing against each other
        // as in a stride: for s = 1 the arm turns 20° and the leg -18°.
        leg->transform().SetLocalEulerAngles({-s * 18.0f, 0, 0});
    }
}

// height is that of the crown alone; the trunk is always 1 high.
void Tree(World& w, glm::vec3 at, float height) {
    GameObject* root = w.CreateObject("Tree");
    root->transform().SetPosition(at);
    Part(w, "Trunk", &root->transform(), PrimitiveType::Cylinder, {0, 0.5f, 0}, Lit("#A0683C"),
         [](MeshRenderer& m) { m.radius = 0.16f; m.height = 1.0f; });
    // The crown sits half its own height above the trunk's 1.0, so it grows upwards only: a height
    // of 1.8 puts it at y 1.9.
    Part(w, "Crown", &root->transform(), PrimitiveType::Cone, {0, 1.0f + height * 0.5f, 0}, Lit("#4CC06A"),
         [height](MeshRenderer& m) { m.radius = 0.9f; m.height = height; });
}

}  // namespace

// Expects an empty world with a render system module. Sky and fog go into that system's settings,
// not into objects, so they replace whatever was set there.
void BuildSampleScene(World& w) {
    RenderSystem& rs = w.Module<RenderSystem>();
    auto sky = std::make_shared<Material>("Sky");
    sky->shader = ShaderKind::Sky;
    ColorGradient noon;
    noon.keys = {{0.0f, HexColor("#FFFFFF")}, {0.45f, HexColor("#DDEEFF")}, {1.0f, HexColor("#5FA8F5")}};
    sky->rampTexture = Texture::FromGradient(noon);
    rs.settings.skybox = sky;
    rs.settings.fog = true;
    // 0.45 is the position of the middle key, so the fog takes exactly #DDEEFF. Move that key and
    // this number has to move with it, or the fog no longer matches the sky's band.
    rs.settings.fogColor = noon.Evaluate(0.45f);
    rs.settings.fogStart = 18.0f;
    rs.settings.fogEnd = 60.0f;

    GameObject* cam = w.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0.0f, 5.5f, -7.0f});
    // Looks down by 25°. From a height of 5.5 the centre of the view meets the ground 5.5 / tan
    // 25°, about 11.8, ahead, near z 4.8, where the first items stand.
    cam->transform().SetEulerAngles({25.0f, 0.0f, 0.0f});
    cam->AddComponent<Camera>();

    GameObject* sun = w.CreateObject("Sun");
    // Only the rotation is set, as the light's direction is what matters here.
    sun->transform().SetEulerAngles({50.0f, -35.0f, 0.0f});
    sun->AddComponent<Light>();

    // Water under everything, its stripes scrolled by the offset.
    auto water = Lit("#63C3EE");
    water->mainTexture = "stripes";
    water->textureTint = glm::vec4(1.0f, 1.0f, 1.0f, 0.3f);
    water->textureScale = {24.0f, 24.0f};
    // Half-way values like this make the scroll visible in a still picture, where an offset of 0
    // would look like none at all.
    water->textureOffset = {0.3f, 0.0f};
    // 200 deep around z 40, so it runs from -60 to 140, well past both ends of the lane and below
    // its underside at y -0.5.
    Part(w, "Water", nullptr, PrimitiveType::Plane, {0, -1.2f, 40}, water, [](MeshRenderer& m) { m.size = {200, 1, 200}; });

    const char* pastels[] = {"#FFD3E2", "#D2F4E4", "#E4DAFF", "#FFF0C9"};
    // Eight boxes of length 10 with centres at 5, 15 and so on to 75 join without gaps from z 0 to
    // 80. Their tops lie at -0.25 + 0.25 = 0, the ground level for all that follows. The four
    // colours repeat twice.
    for (int i = 0; i < 8; ++i)
        Part(w, "Lane", nullptr, PrimitiveType::Box, {0, -0.25f, 5.0f + i * 10.0f}, Lit(pastels[i % 4]),
             [](MeshRenderer& m) { m.size = {6.0f, 0.5f, 10.0f}; });
    const MaterialRef kerb = Lit("#FFFFFF");
    // Each kerb covers x 2.975 to 3.325 on its side, overlapping the lane's edge at 3 so that no
    // water shows between them. It rises to y 0.175 and matches the lane's length of 80.
    for (float s : {-1.0f, 1.0f})
        Part(w, "Kerb", nullptr, PrimitiveType::RoundedBox, {s * 3.15f, -0.1f, 40.0f}, kerb, [](MeshRenderer& m) {
            m.size = {0.35f, 0.55f, 80.0f};
            m.cornerRadius = 0.12f;
        });

    Figure(w, {0.0f, 0.0f, 1.0f});

    // A good and a bad gate, each with its arrow and label.
    struct GateSpec {
        float x;
        const char* color;
        const char* arrow;
        const char* label;
    };
    // Gates at x -1.5 and 1.5, each 2.7 wide, leave a gap of 0.3 in the middle and stay 0.15
    // inside the lane's edges.
    for (const GateSpec& g : {GateSpec{-1.5f, "#3CCB5A", "arrow_up", "GOOD"}, GateSpec{1.5f, "#E8453C", "arrow_down", "BAD"}}) {
        auto glass = Lit(g.color);
        // Changes this gate's own material, as Lit made a new one for it.
        glass->color.w = 0.72f;
        // The alpha is not enough by itself: this flag puts the gate among the transparent draws,
        // which are sorted from far to near.
        glass->transparent = true;
        GameObject* gate = Part(w, "Gate", nullptr, PrimitiveType::RoundedBox, {g.x, 1.2f, 11.0f}, glass, [](MeshRenderer& m) {
            m.size = {2.7f, 2.4f, 0.15f};
            m.cornerRadius = 0.2f;
        });
        GameObject* arrow = w.CreateObject("Arrow");
        arrow->transform().SetParent(&gate->transform(), false);
        // The gate is 0.15 thick, so its near face is at -0.075. The arrow floats 0.045 in front
        // of that, on the camera's side, and does not fight with the surface.
        arrow->transform().SetLocalPosition({0, 0.15f, -0.12f});
        auto* sprite = arrow->AddComponent<SpriteRenderer>();
        sprite->sprite = g.arrow;
        // Keeps the arrow flat against the gate; a billboard would turn towards the camera.
        sprite->billboard = false;
        sprite->size = {1.2f, 1.2f};
        GameObject* label = w.CreateObject("Label");
        label->transform().SetParent(&gate->transform(), false);
        // 1.65 above the gate's centre is y 2.85, clear of its top edge at 2.4.
        label->transform().SetLocalPosition({0, 1.65f, 0});
        auto* text = label->AddComponent<TextMesh>();
        text->text = g.label;
        text->characterSize = 0.6f;
    }

    // Items: a milk bottle with a green glow ring, a teddy, and coins along the lane.
    auto milk = Lit("#FFFFFF", 0.3f);
    Part(w, "Milk", nullptr, PrimitiveType::Cylinder, {1.6f, 0.7f, 5.0f}, milk, [](MeshRenderer& m) { m.radius = 0.22f; m.height = 0.7f; });
    // The bottle ends at y 1.05 and the cap begins at 1.04, so they overlap slightly and no gap
    // shows.
    Part(w, "Cap", nullptr, PrimitiveType::Cylinder, {1.6f, 1.12f, 5.0f}, Lit("#4DA3FF"), [](MeshRenderer& m) { m.radius = 0.14f; m.height = 0.16f; });
    auto glow = Lit("#3CCB5A");
    glow->shader = ShaderKind::Unlit;
    // With a tube of 0.05 at y 0.1 the ring hovers just above the lane.
    Part(w, "Glow", nullptr, PrimitiveType::Torus, {1.6f, 0.1f, 5.0f}, glow, [](MeshRenderer& m) { m.radius = 0.5f; m.tubeRadius = 0.05f; });
    const MaterialRef fur = Lit("#B07A4A");
    auto teddy = w.CreateObject("Teddy");
    // The parts below are placed relative to this point; belly and head overlap by 0.09 so that
    // they read as one body.
    teddy->transform().SetPosition({-1.7f, 0.0f, 6.5f});
    Part(w, "Belly", &teddy->transform(), PrimitiveType::Sphere, {0, 0.45f, 0}, fur, [](MeshRenderer& m) { m.radius = 0.36f; });
    Part(w, "Head", &teddy->transform(), PrimitiveType::Sphere, {0, 0.98f, 0}, fur, [](MeshRenderer& m) { m.radius = 0.26f; });
    for (float s : {-1.0f, 1.0f})
        Part(w, "Ear", &teddy->transform(), PrimitiveType::Sphere, {s * 0.19f, 1.2f, 0}, fur, [](MeshRenderer& m) { m.radius = 0.1f; });
    auto gold = Lit("#FFC83D", 0.7f);
    gold->reflectColor = glm::vec4(0.25f, 0.2f, 0.1f, 1.0f);
    // Coins from z 16 to 24.8, behind the gates at 11. They share one gold material.
    for (int i = 0; i < 5; ++i) {
        GameObject* coin = Part(w, "Coin", nullptr, PrimitiveType::Cylinder, {0.0f, 0.7f, 16.0f + i * 2.2f}, gold,
                                [](MeshRenderer& m) { m.radius = 0.35f; m.height = 0.08f; });
        // The 90° stands each disc on its edge, facing along the lane. The last angle differs from
        // coin to coin, so they are not identical copies.
        coin->transform().SetEulerAngles({90.0f, 0.0f, i * 25.0f});
        // Set on the renderer and not on the material, so the outline travels as an override and
        // the shared gold stays as it is.
        coin->GetComponent<MeshRenderer>()->SetColor("_OutlineColor", HexColor("#C07A10"));
        coin->GetComponent<MeshRenderer>()->SetFloat("_OutlineWidth", 0.03f);
    }

    // The right row starts 4 further on than the left, half the spacing of 8, so the trees
    // alternate. The remainders vary distance and height in a fixed pattern, with no random
    // numbers that could change the picture.
    for (int i = 0; i < 7; ++i) {
        Tree(w, {-5.5f - (i % 2) * 1.5f, 0.0f, 4.0f + i * 8.0f}, 1.8f + (i % 3) * 0.4f);
        Tree(w, {5.8f + (i % 2) * 1.2f, 0.0f, 8.0f + i * 8.0f}, 1.6f + (i % 2) * 0.6f);
    }
    const MaterialRef cloud = Lit("#FFFFFF");
    for (int c = 0; c < 3; ++c) {
        const glm::vec3 at(-12.0f + c * 12.0f, 13.0f + (c % 2) * 2.0f, 70.0f);
        // Four puffs at x offsets -2.4, -0.8, 0.8 and 2.4, centred on the cloud. Neighbours are
        // about 1.8 apart with radii of 1.3 and 1.8, so they merge into one shape.
        for (int k = 0; k < 4; ++k)
            Part(w, "Cloud", nullptr, PrimitiveType::Sphere, at + glm::vec3(k * 1.6f - 2.4f, (k % 2) * 0.8f, 0), cloud,
                 [k](MeshRenderer& m) { m.radius = 1.3f + (k % 2) * 0.5f; });
    }

    GameObject* confetti = w.CreateObject("Confetti");
    confetti->transform().SetPosition({0.0f, 2.5f, 8.0f});
    confetti->AddComponent<ParticleSystem>()->preset = ParticlePreset::Confetti;
    GameObject* hearts = w.CreateObject("Hearts");
    // Above the figure, which stands at z 1 and whose head ends at y 1.89.
    hearts->transform().SetPosition({0.0f, 1.9f, 1.0f});
    auto* h = hearts->AddComponent<ParticleSystem>();
    h->preset = ParticlePreset::Hearts;
    // Keeps the hearts coming however long the scene runs; the confetti above does not set this.
    h->loop = true;

    GameObject* line = w.CreateObject("Path");
    auto* path = line->AddComponent<LineRenderer>();
    // Raised 0.02 above the lane's top at y 0, since a line at the same height would flicker
    // against it.
    path->positions = {{0, 0.02f, 2.0f}, {0.8f, 0.02f, 6.0f}, {-0.6f, 0.02f, 10.0f}};
    path->startWidth = path->endWidth = 0.25f;
    path->startColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.9f);
    // The width stays the same along the path while the alpha falls from 0.9 to 0.2, so it fades
    // out with distance.
    path->endColor = glm::vec4(1.0f, 1.0f, 1.0f, 0.2f);
}

#if RENDER_TESTS_WITH_UI
namespace {

// Creates a UI node pinned to one point of its parent, given as a fraction: {0, 1} is the top left
// and {0.5, 0} the middle of the bottom edge. position is counted from there with y upwards, so
// nodes at the top use negative y. As both anchors are equal, size is the node's own size and does
// not stretch.
GameObject* Node(World& w, const char* name, Transform* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
    GameObject* o = w.CreateObject(name);
    o->transform().SetParent(parent, false);
    auto* r = o->AddComponent<RectNode>();
    r->anchorMin = r->anchorMax = anchor;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return o;
}

// Returns the image so that callers can add a fill to it.
Image* AddImage(GameObject* o, const char* sprite, glm::vec4 color) {
    auto* i = o->AddComponent<Image>();
    i->sprite = sprite;
    i->color = color;
    return i;
}

// Fixes one bold, outlined style for the whole overlay; callers choose only text, size and
// alignment.
Text* AddText(GameObject* o, const char* text, float size, TextAlignment alignment = TextAlignment::MiddleCenter) {
    auto* t = o->AddComponent<Text>();
    t->text = text;
    t->fontSize = size;
    t->bold = true;
    t->outline = true;
    t->outlineColor = HexColor("#3A2A4A");
    t->alignment = alignment;
    return t;
}

}  // namespace

void BuildSampleUi(World& w) {
    GameObject* root = w.CreateObject("Canvas");
    root->AddComponent<Canvas>();
    // The root covers the whole canvas, so the anchors of its children refer to the edges of the
    // screen.
    root->AddComponent<RectNode>()->StretchToParent();
    Transform* t = &root->transform();

    AddText(Node(w, "Level", t, {0, 1}, {170, -110}, {280, 90}), "LEVEL 3", 64, TextAlignment::MiddleLeft);

    GameObject* bar = Node(w, "Progress", t, {0.5f, 1}, {0, -110}, {420, 54});
    AddImage(bar, "pill", glm::vec4(0.23f, 0.16f, 0.3f, 0.55f));
    // 404 x 38 inside a bar of 420 x 54 leaves a border of 8 all round.
    GameObject* fill = Node(w, "Fill", &bar->transform(), {0.5f, 0.5f}, {0, 0}, {404, 38});
    Image* f = AddImage(fill, "pill", HexColor("#3CCB5A"));
    f->fillMethod = FillMethod::Horizontal;
    // Shows 62% of the node, about 250 of its 404 units, without changing its size.
    f->SetFillAmount(0.62f);

    GameObject* coins = Node(w, "Coins", t, {1, 1}, {-170, -110}, {260, 84});
    AddImage(coins, "pill", glm::vec4(0.23f, 0.16f, 0.3f, 0.55f));
    // Pinned to the left edge of the counter and, at 92, a little taller than its 84, so the coin
    // sticks out above and below.
    AddImage(Node(w, "Coin", &coins->transform(), {0, 0.5f}, {40, 0}, {92, 92}), "coin", glm::vec4(1.0f));
    AddText(Node(w, "Count", &coins->transform(), {0.5f, 0.5f}, {28, 0}, {180, 84}), "1250", 56);

    GameObject* meter = Node(w, "Meter", t, {0.5f, 0.5f}, {0, 140}, {520, 44});
    AddImage(meter, "pill", glm::vec4(1.0f, 1.0f, 1.0f, 0.8f));
    // Sits inside the meter with a border of 10 at the ends and 8 above and below.
    Image* grade = AddImage(Node(w, "Grade", &meter->transform(), {0.5f, 0.5f}, {0, 0}, {500, 28}), "pill", HexColor("#FF8FBF"));
    grade->fillMethod = FillMethod::Horizontal;
    grade->SetFillAmount(0.7f);
    AddText(Node(w, "GradeName", &meter->transform(), {0.5f, 0.5f}, {0, -62}, {400, 60}), "GOOD MOM", 48);

    GameObject* button = Node(w, "Play", t, {0.5f, 0}, {0, 300}, {640, 160});
    AddImage(button, "rounded", HexColor("#3CCB5A"));
    AddText(Node(w, "Label", &button->transform(), {0.5f, 0.5f}, {0, 0}, {600, 140}), "TAP TO PLAY", 72);
    AddImage(Node(w, "Hand", t, {0.5f, 0}, {210, 200}, {150, 150}), "hand", glm::vec4(1.0f));
    Image* timer = AddImage(Node(w, "Timer", t, {1, 0}, {-110, 330}, {120, 120}), "circle", HexColor("#FFD23F"));
    timer->fillMethod = FillMethod::Radial360;
    timer->fillOrigin = FillOrigin::Top;
    // Three quarters of a full turn, 270°, counted from the top.
    timer->SetFillAmount(0.75f);
}
#else
// Keeps the function defined when the UI is not compiled in, so callers need no #if of their own
// and simply get no overlay.
void BuildSampleUi(World&) {}
#endif

}  // namespace engine::testing
