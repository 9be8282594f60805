// The map's overlay, the loading screen, the dimmer, the selected level's
// popup and the quit confirmation.

#include "chips/Chip.h"
#include "engine/Scene.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "ui/AndroidBackButton.h"
#include "ui/AnimationSpeed.h"
#include "ui/DefaultButton.h"
#include "ui/GoalCounter.h"
#include "ui/LinearAnimatior.h"
#include "ui/PanelBuilders.h"
#include "ui/PanelClips.h"
#include "ui/Rotate.h"
#include "ui/ScoreStar.h"
#include "ui/ShrinkOverMap.h"
#include "ui/StoreNotice.h"
#include "ui/TargetDescriptionDisplay.h"
#include "ui/TextWrap.h"
#include "ui/UiKit.h"

using engine::GameObject;
using engine::Vector2;
using namespace uikit;

namespace panels {

namespace {

constexpr const char* kGameTitle = "Match Three";

// The game's badge with its name on it.
GameObject* Logo(GameObject* parent, Vector2 position, float width, float shimmerOffset) {
    // The title size and the glint scale with `width` as the badge does: a width of 360 gives a
    // badge 180 high and a title size of 41, the fraction being cut off.
    GameObject* logo = Element(parent, "Logo", {0.5f, 0.5f}, position, {width, width * 0.5f});
    AddImage(logo, "logo_badge")->raycastTarget = false;
    Label(logo, "Title", kGameTitle, {0, 2}, static_cast<int>(width * 0.115f), kOnColour, true,
          width * 0.7f);
    // Now and then a glint twinkles on the badge's rim, on real time, from
    // `shimmerOffset` into its round so that two logos do not glint together.
    GameObject* glint = Element(logo, "Glint", {0.5f, 0.5f}, {width * 0.36f, width * 0.13f},
                                {width * 0.16f, width * 0.16f});
    engine::Image* spark = AddImage(glint, "particle_star");
    spark->raycastTarget = false;
    // Starts fully transparent, so the star is not seen before the clip first sets its alpha.
    spark->color.a = 0;
    auto* player = glint->AddComponent<engine::AnimationPlayer>();
    engine::AnimationClip shimmer("Shimmer");
    // Each key is a time and a value. The star is invisible up to 2.3 s, brightest at 2.6 s and
    // gone again at 3 s, so a round of 3.4 s holds one flash of 0.7 s.
    shimmer.SetCurve("", engine::AnimProperty::Alpha,
                     {{0, 0}, {2.3f, 0}, {2.6f, 1}, {3, 0}, {3.4f, 0}});
    shimmer.SetCurve("", engine::AnimProperty::Scale,
                     {{0, 0.3f}, {2.3f, 0.3f}, {2.6f, 1.1f}, {3, 0.3f}, {3.4f, 0.3f}},
                     engine::Interpolation::Smooth);
    // The turn runs through the whole round. Its jump from 180 back to 0 comes while the alpha is
    // 0, so it is not seen.
    shimmer.SetCurve("", engine::AnimProperty::RotationZ, {{0, 0}, {3.4f, 180}});
    shimmer.wrapMode = engine::WrapMode::Loop;
    player->AddClip(shimmer);
    auto* speed = glint->AddComponent<AnimationSpeed>();
    speed->realTimeScale = true;
    speed->offset = shimmerOffset;
    return logo;
}

void Pulse(GameObject* o, float amplitude, float frequency, float phase = 0) {
    auto* a = o->AddComponent<LinearAnimatior>();
    // Both axes get the same amplitude, frequency and phase, so the object grows and shrinks
    // evenly and is not stretched.
    a->sizeX = a->sizeY = true;
    a->sizeXampl = a->sizeYampl = amplitude;
    a->sizeXfreq = a->sizeYfreq = frequency;
    a->sizeXphase = a->sizeYphase = phase;
}

}  // namespace

// Makes the common base of a page panel: stretched over the root, with a canvas group and an
// animation player. The object is switched off before anything is added, so the caller can go on
// adding children and settings before the components wake.
CPanel* NewPanel(GameObject* root, const std::string& name) {
    GameObject* o = root->scene().CreateObject(name, root);
    o->SetActive(false);
    o->AddComponent<engine::RectTransform>()->Stretch();
    o->AddComponent<engine::CanvasGroup>();
    o->AddComponent<engine::AnimationPlayer>();
    return o->AddComponent<CPanel>();
}

void Dina(engine::Text* text, const std::string& pattern, std::vector<DinaLabel::Mask> masks,
          bool update) {
    // A label's drawn text and its shadow are sibling objects, so this goes up to their parent to
    // reach both. Each gets its own DinaLabel with the same pattern and masks, or the shadow would
    // keep showing the old words.
    GameObject* box = text->gameObject()->parent();
    for (const char* part : {"Shadow", "Text"}) {
        GameObject* o = box ? box->Find(part) : nullptr;
        // A part that does not exist is skipped, so a label without a shadow still works.
        if (!o) continue;
        auto* l = o->AddComponent<DinaLabel>();
        l->text = pattern;
        l->masks = masks;
        l->update = update;
    }
}

namespace {
// A result page's stars: the first once the window has popped in, then one
// after another.
constexpr float kFirstStarAfter = 0.45f;
// With the first delay, star types of value 0, 1 and 2 appear after 0.45, 0.85 and 1.25 seconds.
constexpr float kStarGap = 0.4f;
}  // namespace

// Builds the same three stars for two uses. With `fromCurrentScore` they get a glow, a staggered
// reveal and a sound; without it they get just a small pulse and keep the default reveal settings.
void StarRow(GameObject* parent, Vector2 position, bool fromCurrentScore) {
    GameObject* row = Element(parent, "Stars", {0.5f, 0.5f}, position, {420, 150});
    struct Place {
        StarType type;
        Vector2 at;
        float size;
    };
    // The middle star is larger and sits 26 units higher than the outer two, which makes the row
    // an arch.
    const Place places[] = {{StarType::First, {-140, -18}, 104},
                            {StarType::Second, {0, 8}, 136},
                            {StarType::Third, {140, -18}, 104}};
    for (const Place& p : places) {
        const std::string number = std::to_string(static_cast<int>(p.type) + 1);
        if (fromCurrentScore) {
            // Behind a star won in this game: rays that show with it and turn.
            GameObject* glow =
                Element(row, "Glow" + number, {0.5f, 0.5f}, p.at, {p.size * 1.7f, p.size * 1.7f});
            AddImage(glow, "star_glow")->raycastTarget = false;
            auto* lit = glow->AddComponent<ScoreStar>();
            lit->starType = p.type;
            lit->fullStar = "star_glow";
            lit->revealAfter = kFirstStarAfter + kStarGap * static_cast<float>(p.type);
            glow->AddComponent<Rotate>();
        }
        // Created after its glow, so that as a later sibling it is drawn on top of the rays.
        GameObject* o = Element(row, "Star" + number, {0.5f, 0.5f}, p.at, {p.size, p.size});
        AddImage(o, "star_empty")->raycastTarget = false;
        auto* player = o->AddComponent<engine::AnimationPlayer>();
        engine::AnimationClip pulse("Pulse");
        // Starts and ends at full size, so a star cut off mid-clip never looks wrong.
        if (fromCurrentScore)
            pulse.SetCurve("", engine::AnimProperty::Scale,
                           {{0, 0.4f}, {0.14f, 1.45f}, {0.3f, 0.92f}, {0.45f, 1}},
                           engine::Interpolation::Smooth);
        else
            pulse.SetCurve("", engine::AnimProperty::Scale, {{0, 1}, {0.15f, 1.3f}, {0.4f, 1}},
                           engine::Interpolation::Smooth);
        player->AddClip(pulse);
        player->playAutomatically = true;
        player->useUnscaledTime = true;
        // Switched off so that automatic play does not start the pulse as soon as the page opens;
        // it has to wait until the player is enabled.
        player->setEnabled(false);
        auto* star = o->AddComponent<ScoreStar>();
        star->starType = p.type;
        star->fromCurrentScore = fromCurrentScore;
        star->fullStar = "star_full";
        star->emptyStar = "star_empty";
        if (fromCurrentScore) {
            // The same formula as for the glow, so the star and its rays come up together; change
            // both or neither.
            star->revealAfter = kFirstStarAfter + kStarGap * static_cast<float>(p.type);
            star->sound = "StarPop";
        }
    }
}

// Builds a counter for each kind of goal, whatever the level asks, because the panels are built
// once and serve different levels. They all start at the centre of the row; GoalRow picks and
// places the ones needed each time the row is enabled.
void GoalIcons(GameObject* parent, Vector2 position, bool live) {
    GameObject* row = Element(parent, "Goals", {0.5f, 0.5f}, position, {420, 84});
    auto* goals = row->AddComponent<GoalRow>();
    goals->withScore = !live;
    goals->spacing = live ? 136 : 150;
    struct Kind {
        std::string goal;
        const char* icon;
        int order = -1;
    };
    std::vector<Kind> kinds = {Kind{"score", "star_full"}, Kind{"crates", "block_0"},
                               Kind{"drops", "sugar"}, Kind{"jelly", "jelly_1"},
                               Kind{"clear", "moss"}};
    // The colour orders' icons are their colours' chips, set when the page shows.
    for (int i = 0; i < Chip::colorCount; ++i) kinds.push_back(Kind{"collect", "chip_red", i});
    for (const Kind& k : kinds) {
        // The collect counters share one goal string, so the order number keeps their names apart:
        // order 2 gives "Goal_collect_2", while crates gives "Goal_crates".
        const std::string name =
            k.order < 0 ? "Goal_" + k.goal : "Goal_collect_" + std::to_string(k.order);
        GameObject* o = Element(row, name, {0.5f, 0.5f}, {0, 0}, {120, 80});
        // GoalCounter finds its parts by the child names "Icon", "Count" and "Tick"; renaming one
        // here leaves that part without updates.
        AddImage(Element(o, "Icon", {0.5f, 0.5f}, {-30, 0}, {60, 60}), k.icon)->raycastTarget =
            false;
        AddText(Element(o, "Count", {0.5f, 0.5f}, {30, 0}, {80, 60}), "0", live ? 38 : 30, kInk,
                true);
        // A counter that is not live is never met, so it needs no tick; GoalCounter checks for the
        // missing child before using it.
        if (live) {
            GameObject* tick = Element(o, "Tick", {0.5f, 0.5f}, {30, 0}, {54, 54});
            AddImage(tick, "tick")->raycastTarget = false;
            tick->SetActive(false);
        }
        auto* player = o->AddComponent<engine::AnimationPlayer>();
        // GoalCounter::Update plays this clip by name, so the two names must agree.
        engine::AnimationClip pop("Pop");
        pop.SetCurve("", engine::AnimProperty::Scale, {{0, 1}, {0.12f, 1.45f}, {0.35f, 1}},
                     engine::Interpolation::Smooth);
        player->AddClip(pop);
        player->useUnscaledTime = true;
        // Added last, so that the player, number and tick already exist when its Awake looks for
        // them.
        auto* counter = o->AddComponent<GoalCounter>();
        counter->goal = k.goal;
        counter->order = k.order;
        counter->live = live;
    }
}

CPanel* LevelList(GameObject* root) {
    CPanel* panel = NewPanel(root, "LevelList");
    GameObject* bar = EdgeBar(panel->gameObject(), "TopBar", true, 200);
    bar->AddComponent<ShrinkOverMap>();
    Logo(bar, {0, -8}, 360, 0.3f);
    // BuildInterface looks this button up by the path "LevelList/TopBar/ExitButton" and hands it
    // to the panels, so the three names have to stay as they are there.
    engine::Button* exit = IconButton(bar, "ExitButton", "icon_close", {1, 0.5f}, {-70, 10}, 88);
    Bind(exit, "LevelMap", "onBackBtnClick");
    AddStoreNotice(panel->gameObject());
    panelclips::SlideIn(panel, {{"TopBar", true, 260}});
    return panel;
}

CPanel* Loading(GameObject* root) {
    CPanel* panel = NewPanel(root, "Loading");
    GameObject* o = panel->gameObject();
    AddImage(Filling(o, "Background"), "background_menu");
    // Logo returns the badge object itself, so the title and the glint, being its children, swell
    // along with it.
    Pulse(Logo(o, {0, 150}, 480, 0.6f), 0.025f, 2.5f);
    Label(o, "Caption", "Loading...", {0, -90}, kTitleSize, kOnColour, true);
    // Three chips that swell one after the other.
    const char* chips[] = {"chip_red", "chip_yellow", "chip_blue"};
    for (int i = 0; i < 3; ++i) {
        // The chips stand at x = -100, 0 and 100 and are named Chip1 to Chip3.
        GameObject* chip = Element(o, std::string("Chip") + std::to_string(i + 1), {0.5f, 0.5f},
                                   {-100.0f + 100.0f * static_cast<float>(i), -210}, {72, 72});
        AddImage(chip, chips[i])->raycastTarget = false;
        // Phases of 0, -1.2 and -2.4 keep the three chips out of step although they share one
        // frequency.
        Pulse(chip, 0.18f, 6, -1.2f * static_cast<float>(i));
    }
    panelclips::Fade(panel, 0.25f, 0.3f);
    return panel;
}

CPanel* Dim(GameObject* root) {
    CPanel* panel = NewPanel(root, "Dim");
    // Also catches every touch, so nothing under a popup reacts.
    AddImage(Filling(panel->gameObject(), "Shade"), {}, kDim);
    panelclips::Fade(panel, 0.2f, 0.2f);
    return panel;
}

CPanel* LevelSelectedPopup(GameObject* root) {
    CPanel* panel = NewPanel(root, "LevelSelectedPopup");
    GameObject* window = Window(panel->gameObject(), "Window", {600, 760}, "Level");
    // The number comes from a word and is not written here, since this one popup is built before a
    // level is chosen and is used for each of them.
    Dina(WindowTitle(window), "Level {n}", {{"n", "CurrentLevel"}});
    // False here and in the next call: the stars have no staggered reveal, and the goal icons show
    // what the level asks at its start, not what is left.
    StarRow(window, {0, 204}, false);
    GoalIcons(window, {0, 90}, false);

    GameObject* goal = Element(window, "Goal", {0.5f, 0.5f}, {0, -24}, {500, 130});
    AddText(goal, "", kBodySize - 2, kInk);
    goal->AddComponent<TargetDescriptionDisplay>();
    goal->AddComponent<TextWrap>();

    engine::Text* best = Label(window, "Best", "Best score", {0, -122}, kBodySize, kInkSoft, true);
    // Until the word first has a value, which takes both a profile and a level, the plain caption
    // "Best score" stays in place.
    Dina(best, "Best score: {best}", {{"best", "BestScore"}});

    engine::Button* play =
        TextButton(window, "StartButton", "Play", "button", {0, -250}, {300, 104});
    // The level start listens for this on the button itself.
    BindSelf(play, "OnClick");
    // Return and Space start the level; this is the only default button on the popup.
    play->gameObject()->AddComponent<DefaultButton>();
    Pulse(play->gameObject(), 0.03f, 4);

    engine::Button* close = IconButton(window, "CloseButton", "icon_close", {1, 1}, {-16, -18}, 84);
    // The back key closes the popup; the map under it leaves that press alone
    // and asks about quitting only on the next one.
    BindPage(close, "LevelList");
    close->gameObject()->AddComponent<AndroidBackButton>();

    panelclips::Pop(panel);
    return panel;
}

// Built without NewPanel and so without a CPanel. It is not in the list BuildInterface passes to
// LoadPageList, and returns its plain object instead.
GameObject* ExitConfirm(GameObject* root) {
    GameObject* o = root->scene().CreateObject("ExitConfirm", root);
    o->SetActive(false);
    o->AddComponent<engine::RectTransform>()->Stretch();
    // It brings its own shade, because the Dim panel belongs to the pages. The shade is created
    // before the window, so the window is drawn over it.
    AddImage(Filling(o, "Shade"), {}, kDim);
    GameObject* window = Window(o, "Window", {580, 440}, "Leaving?");
    Label(window, "Question", "Do you want to quit the game?", {0, 40}, kBodySize, kInk, false,
          520);
    // Staying is the answer the game invites: the bright, gently pulsing button.
    engine::Button* stay =
        TextButton(window, "StayButton", "Stay", "button", {-130, -110}, {230, 100});
    Bind(stay, "LevelMap", "exitConfirmPlayClicked");
    Pulse(stay->gameObject(), 0.03f, 4);
    engine::Button* quit =
        TextButton(window, "QuitButton", "Quit", "button_blue", {130, -110}, {230, 100});
    // Both answers call a method of the "LevelMap" object by name; the window itself neither
    // closes nor quits anything.
    Bind(quit, "LevelMap", "exitConfirmExitClicked");
    return o;
}

}  // namespace panels
