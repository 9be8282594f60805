// What shows while a level is played: the bars around the board, the banner
// when the target is reached, and the pause window.

#include "content/MuteIcon.h"
#include "content/SliderValueFromMemory.h"
#include "engine/FileExchange.h"
#include "engine/anim/AnimationPlayer.h"
#include "engine/ui/RectTransform.h"
#include "ui/AndroidBackButton.h"
#include "ui/BoosterBar.h"
#include "ui/LinearAnimatior.h"
#include "ui/PanelBuilders.h"
#include "ui/PanelClips.h"
#include "ui/PingPongAnimator.h"
#include "ui/ProgressFiles.h"
#include "ui/ScoreBar.h"
#include "ui/ScoreBarNotch.h"
#include "ui/ScoreBarStar.h"
#include "ui/ScoreCounter.h"
#include "ui/SelectedBoosterIcon.h"
#include "ui/StoreNotice.h"
#include "ui/TapToSkip.h"
#include "ui/TextWrap.h"
#include "ui/UiKit.h"
#include "view/FieldArea.h"
#include "view/ScreenOrientationMask.h"

using engine::GameObject;
using engine::Vector2;
using namespace uikit;

namespace panels {

namespace {

// The top bar holds the score and moves, and under them the level's goals.
constexpr float kTopBar = 340;
constexpr float kGoalsRow = 90;
// The bottom bar holds the boosters, and under them the target and the best.
constexpr float kBottomBar = 210;
constexpr float kBoosterButton = 96;
// Landscape: the width of each column beside the board, and the space kept
// between the board and the window's edges and the columns.
constexpr float kSideColumn = 300;
constexpr float kBoardMargin = 36;
// The score bar's stars and notches, and the room the bar keeps at each end so
// that a star at either end stays on it.
constexpr float kBarStar = 46;
constexpr float kBarNotch = 8;
constexpr float kBarEnd = kBarStar / 2 + kBarNotch / 2;

// The bar that fills towards the third star, with a notch and a star at each threshold.
void ScoreProgress(GameObject* parent, Vector2 position, float width) {
    GameObject* bar = Element(parent, "ScoreBar", {0.5f, 0.5f}, position, {width, 28});
    AddImage(bar, "scorebar_track")->raycastTarget = false;
    GameObject* fill = Filling(Filling(bar, "Fill Area", kBarEnd, 0, kBarEnd, 0), "Fill");
    AddImage(fill, "scorebar_fill")->raycastTarget = false;
    auto* slider = bar->AddComponent<engine::Slider>();
    slider->interactable = false;
    slider->handlePath.clear();
    bar->AddComponent<ScoreBar>();

    for (StarType type : {StarType::First, StarType::Second, StarType::Third}) {
        std::string n = std::to_string(static_cast<int>(type) + 1);
        GameObject* notch =
            Element(bar, "Notch" + n, {0, 0.5f}, {0, 0}, {kBarNotch, 36}, {0, 0.5f});
        AddImage(notch, "scorebar_notch")->raycastTarget = false;
        notch->AddComponent<ScoreBarNotch>()->star = type;
        AddImage(Element(notch, "Empty", {0.5f, 0.5f}, {0, 0}, {kBarStar, kBarStar}), "star_empty")
            ->raycastTarget = false;
        GameObject* star = Element(notch, "Star", {0.5f, 0.5f}, {0, 0}, {kBarStar, kBarStar});
        AddImage(star, "star_full")->raycastTarget = false;
        auto* player = star->AddComponent<engine::AnimationPlayer>();
        engine::AnimationClip pop("Pop");
        pop.SetCurve("", engine::AnimProperty::Scale, {{0, 0}, {0.25f, 1.6f}, {0.45f, 1}},
                     engine::Interpolation::Smooth);
        player->AddClip(pop);
        player->useUnscaledTime = true;
        star->AddComponent<ScoreBarStar>()->starType = type;
    }
}

// A cream card filling its bar, a little inset.
void Card(GameObject* bar) {
    AddImage(Filling(bar, "Card", 12, 10, 12, 10), "panel");
}

// A column the full height of the screen at its left or right edge.
GameObject* SideColumn(GameObject* parent, const std::string& name, bool left) {
    GameObject* o = Element(parent, name, {left ? 0.0f : 1.0f, 0.5f}, {0, 0}, {kSideColumn, 0},
                            {left ? 0.0f : 1.0f, 0.5f});
    auto* r = o->GetComponent<engine::RectTransform>();
    r->anchorMin = {left ? 0.0f : 1.0f, 0};
    r->anchorMax = {left ? 0.0f : 1.0f, 1};
    r->sizeDelta = {kSideColumn, 0};
    return o;
}

void PauseButton(GameObject* parent, Vector2 anchor, Vector2 position) {
    engine::Button* pause = IconButton(parent, "PauseButton", "icon_pause", anchor, position, 100);
    BindPage(pause, "Pause");
    pause->gameObject()->AddComponent<AndroidBackButton>();
}

void MovesBadge(GameObject* parent, Vector2 anchor, Vector2 position) {
    GameObject* moves = Element(parent, "Moves", anchor, position, {136, 136});
    AddImage(moves, "moves_badge")->raycastTarget = false;
    Dina(Label(moves, "Count", "0", {0, 2}, 54, kOnColour, true, 130), "{moves}",
         {{"moves", "CurrentMoves"}}, true);
    Label(moves, "Caption", "moves", {0, -84}, kCaptionSize, kInkSoft, true, 130);
}

// The level's number, the score and the bar towards the stars.
void ScoreBlock(GameObject* parent, Vector2 anchor, Vector2 position, float width) {
    GameObject* score = Element(parent, "Score", anchor, position, {width, 210});
    Dina(Label(score, "Level", "Level", {0, 66}, 28, kInkSoft, true, width - 20), "Level {n}",
         {{"n", "CurrentLevel"}});
    engine::Text* counter = Label(score, "Counter", "0", {0, 18}, 52, kInk, true, width - 20);
    counter->gameObject()->AddComponent<ScoreCounter>();
    ScoreProgress(score, {0, -50}, width - 40);
}

void TargetAndBest(GameObject* parent, Vector2 target, Vector2 best) {
    Dina(Label(parent, "Target", "Target", target, 28, kInk, true, 230), "Target {first}",
         {{"first", "FirstStarScore"}});
    Dina(Label(parent, "Best", "Best", best, 28, kInkSoft, true, 230), "Best {best}",
         {{"best", "BestScore"}});
}

// What each booster's button shows and does; the extra moves are only shown
// here (the lost page offers them), the others are picked for the board.
struct BoosterLook {
    Booster booster;
    const char* name;
    const char* icon;
    const char* operation;
};
constexpr BoosterLook kBoosterLooks[] = {
    {Booster::Hammer, "Hammer", "icon_hammer", "SelectHammer"},
    {Booster::FreeSwap, "FreeSwap", "icon_free_swap", "SelectFreeSwap"},
    {Booster::ExtraMoves, "ExtraMoves", "icon_extra_moves", nullptr},
};

// The three boosters side by side, `spacing` apart, each with its count.
void BoosterRow(GameObject* parent, Vector2 anchor, Vector2 position, float spacing, float diameter,
                BoosterBar* bar) {
    GameObject* row = Element(parent, "Boosters", anchor, position, {spacing * 3, diameter + 20});
    float x = -spacing;
    for (const BoosterLook& look : kBoosterLooks) {
        BoosterBar::Entry entry;
        entry.booster = look.booster;
        // Behind the button: the ring of the picked one.
        GameObject* ring = Element(row, std::string(look.name) + "Ring", {0.5f, 0.5f}, {x, 0},
                                   {diameter * 1.22f, diameter * 1.22f});
        AddImage(ring, "selection")->raycastTarget = false;
        ring->SetActive(false);
        entry.ring = ring;
        GameObject* button = nullptr;
        if (look.operation) {
            engine::Button* b =
                IconButton(row, look.name, look.icon, {0.5f, 0.5f}, {x, 0}, diameter);
            Bind(b, "SessionAssistant", look.operation);
            button = b->gameObject();
        } else {
            // Not a button: a tap on it does nothing, so it does not look pressable.
            button = Element(row, look.name, {0.5f, 0.5f}, {x, 0}, {diameter, diameter});
            AddImage(button, "button_round", {0.75f, 0.75f, 0.75f, 1})->raycastTarget = false;
            GameObject* i =
                Element(button, "Icon", {0.5f, 0.5f}, {0, 3}, {diameter * 0.55f, diameter * 0.55f});
            AddImage(i, look.icon)->raycastTarget = false;
        }
        entry.icon = button->Find("Icon")->GetComponent<engine::Image>();
        GameObject* badge =
            Element(button, "Badge", {0.5f, 0.5f}, {diameter * 0.36f, -diameter * 0.34f}, {44, 44});
        AddImage(badge, "moves_badge")->raycastTarget = false;
        engine::Text* count = Label(badge, "Count", "0", {0, 1}, 26, kOnColour, true, 44);
        entry.count = count;
        entry.countShadow =
            count->gameObject()->parent()->Find("Shadow")->GetComponent<engine::Text>();
        bar->entries.push_back(entry);
        x += spacing;
    }
}

// While a booster is picked: its icon and name, and what to do with it, in
// place of what is under it (the bar's lower row, or the column's foot).
void SelectedBooster(GameObject* parent, Vector2 anchor, Vector2 position, Vector2 size,
                     BoosterBar* bar) {
    GameObject* o = Element(parent, "SelectedBooster", anchor, position, size);
    AddImage(o, "button_blue")->raycastTarget = false;
    GameObject* icon = Element(o, "Icon", {0, 0.5f}, {44, 2}, {60, 60});
    AddImage(icon, "icon_hammer")->raycastTarget = false;
    auto* shows = icon->AddComponent<SelectedBoosterIcon>();
    for (const BoosterLook& look : kBoosterLooks) {
        shows->names.emplace_back(BoosterName(look.booster));
        shows->icons.emplace_back(look.icon);
    }
    const float textWidth = size.x - 100;
    // The name on the first line, what to do under it (wrapped where it is narrow).
    const float nameY = size.y / 2 - 26;
    Dina(Label(o, "Name", "", {38, nameY}, 28, kOnColour, true, textWidth), "{booster}",
         {{"booster", "BoosterSelectedName"}});
    GameObject* line = Element(o, "Instruction", {0.5f, 0.5f}, {38, nameY - 26 - (size.y - 84) / 2},
                               {textWidth, size.y - 44});
    engine::Text* text = AddText(line, "", 21, kOnColour);
    line->AddComponent<TextWrap>()->text = text;
    bar->instructions.push_back(text);
    bar->selected.push_back(o);
    o->SetActive(false);
}

}  // namespace

CPanel* Field(GameObject* root) {
    CPanel* panel = NewPanel(root, "Field");
    GameObject* o = panel->gameObject();
    auto* boosters = o->AddComponent<BoosterBar>();

    // Upright: the score and the moves above the board, the target below it.
    GameObject* portrait = Filling(o, "Portrait");
    portrait->AddComponent<ScreenOrientationMask>()->screenOrientation =
        ScreenOrientationMask::ScreenOrientation::Portrait;
    GameObject* upright = Filling(portrait, "Layout");
    // The board is fitted into this rectangle, between the two bars.
    Filling(upright, "FieldArea", 10, kBottomBar + 6, 10, kTopBar + 6)->AddComponent<FieldArea>();

    GameObject* top = EdgeBar(upright, "TopBar", true, kTopBar);
    Card(top);
    const float above = kGoalsRow / 2;
    PauseButton(top, {0, 0.5f}, {82, above});
    MovesBadge(top, {1, 0.5f}, {-94, above + 12});
    ScoreBlock(top, {0.5f, 0.5f}, {-6, above}, 380);
    // Large, where the eye goes first: what the level asks, ticked off as it is met.
    GoalIcons(top, {0, -kTopBar / 2 + kGoalsRow / 2 + 14}, true);
    top->Find("Goals")->transform().localScale = {1.25f, 1.25f, 1};

    GameObject* bottom = EdgeBar(upright, "BottomBar", false, kBottomBar);
    Card(bottom);
    BoosterRow(bottom, {0.5f, 0.5f}, {0, 36}, 150, kBoosterButton, boosters);
    TargetAndBest(bottom, {-228, -66}, {228, -66});
    SelectedBooster(bottom, {0.5f, 0.5f}, {0, -58}, {640, 84}, boosters);

    // Wide: the board takes the height but for a margin, the score and the moves
    // stand in columns beside it, so the cells stay large enough to touch. What
    // the player watches while playing, the moves and the goals, is shown large.
    GameObject* landscape = Filling(o, "Landscape");
    landscape->AddComponent<ScreenOrientationMask>()->screenOrientation =
        ScreenOrientationMask::ScreenOrientation::Landscape;
    GameObject* wide = Filling(landscape, "Layout");
    Filling(wide, "FieldArea", kSideColumn + kBoardMargin, kBoardMargin, kSideColumn + kBoardMargin,
            kBoardMargin)
        ->AddComponent<FieldArea>();

    GameObject* left = SideColumn(wide, "LeftColumn", true);
    Card(left);
    PauseButton(left, {0.5f, 1}, {0, -100});
    ScoreBlock(left, {0.5f, 0.5f}, {0, 10}, kSideColumn - 40);
    BoosterRow(left, {0.5f, 0}, {0, 200}, 88, 76, boosters);
    SelectedBooster(left, {0.5f, 0}, {0, 76}, {kSideColumn - 24, 112}, boosters);

    GameObject* right = SideColumn(wide, "RightColumn", false);
    Card(right);
    MovesBadge(right, {0.5f, 1}, {0, -140});
    right->Find("Moves")->transform().localScale = {1.4f, 1.4f, 1};
    GoalIcons(right, {0, -20}, true);
    right->Find("Goals")->transform().localScale = {1.05f, 1.05f, 1};
    TargetAndBest(right, {0, -140}, {0, -190});

    // Over the lower part of the board in either layout.
    GameObject* skip = Element(o, "TapToSkip", {0.5f, 0}, {0, 250}, {560, 60});
    skip->AddComponent<TapToSkip>();
    Label(skip, "Label", "Tap to skip", {0, 0}, kTitleSize - 8, kOnColour, true)
        ->gameObject()
        ->SetActive(false);

    panelclips::SlideIn(panel, {{"Portrait/Layout/TopBar", true, kTopBar + 40},
                                {"Portrait/Layout/BottomBar", false, kBottomBar + 40},
                                {"Landscape/Layout/LeftColumn", true, 800},
                                {"Landscape/Layout/RightColumn", false, 800}});
    return panel;
}

CPanel* TargetIsReached(GameObject* root) {
    CPanel* panel = NewPanel(root, "TargetIsReached");
    GameObject* banner = Element(panel->gameObject(), "Banner", {0.5f, 0.5f}, {0, 40}, {620, 150});
    AddImage(banner, "panel_header")->raycastTarget = false;
    Label(banner, "Title", "Target reached!", {0, 8}, kTitleSize, kOnColour, true, 560);
    for (float side : {-1.0f, 1.0f}) {
        GameObject* star = Element(banner, side < 0 ? "StarLeft" : "StarRight", {0.5f, 0.5f},
                                   {side * 300, 40}, {96, 96});
        AddImage(star, "star_full")->raycastTarget = false;
        auto* wobble = star->AddComponent<LinearAnimatior>();
        wobble->rotZ = true;
        wobble->rotZampl = 12;
        wobble->rotZfreq = 5;
        wobble->rotZphase = side;
    }
    panelclips::Pop(panel);
    return panel;
}

namespace {

// A toggle's icon gives a little tilt when clicked, one way and then back the
// other way on the next click; both end upright, whichever state it shows.
void TiltOnClick(engine::Button* button, GameObject* icon) {
    auto* player = icon->AddComponent<engine::AnimationPlayer>();
    for (float side : {-1.0f, 1.0f}) {
        engine::AnimationClip clip(side < 0 ? "Tilt" : "TiltBack");
        clip.SetCurve("", engine::AnimProperty::RotationZ, {{0, 0}, {0.12f, 18 * side}, {0.3f, 0}},
                      engine::Interpolation::Smooth);
        clip.SetCurve("", engine::AnimProperty::Scale, {{0, 1}, {0.12f, 0.82f}, {0.3f, 1}},
                      engine::Interpolation::Smooth);
        player->AddClip(clip);
    }
    auto* toggle = icon->AddComponent<PingPongAnimator>();
    toggle->ping = "Tilt";
    toggle->pong = "TiltBack";
    button->AddPersistentListener(icon, "Hit");
}

// What tells the pause window's two sounds (the music, the effects) apart.
struct SoundParts {
    const char* button;
    const char* iconOn;
    const char* iconOff;
    bool effects;
    const char* muteOperation;
    const char* slider;
    const char* volumeOperation;
    const char* volumeKey;
};

// A sound's row: its mute toggle doubles as the row's icon and shows whether
// it is muted, and the slider beside it sets its volume, which the store keeps.
void SoundRow(GameObject* window, float y, const SoundParts& row) {
    engine::Button* mute = IconButton(window, row.button, row.iconOn, {0.5f, 0.5f}, {-220, y}, 96);
    GameObject* icon = mute->gameObject()->Find("Icon");
    auto* muteIcon = icon->AddComponent<MuteIcon>();
    muteIcon->on = row.iconOn;
    muteIcon->off = row.iconOff;
    muteIcon->effects = row.effects;
    Bind(mute, "AudioAssistant", row.muteOperation);
    mute->AddPersistentListener(icon, "UpdateIcon");
    TiltOnClick(mute, icon);
    VolumeSlider(window, row.slider, {50, y}, 340, "AudioAssistant", row.volumeOperation)
        ->gameObject()
        ->AddComponent<SliderValueFromMemory>()
        ->key = row.volumeKey;
}

}  // namespace

CPanel* Pause(GameObject* root) {
    CPanel* panel = NewPanel(root, "Pause");
    // Where the platform exchanges files with the player, the progress can go
    // out to one and come back: a row more at the bottom.
    const bool files = engine::FileExchange::current() != nullptr;
    const float up = files ? 140 : 0;
    GameObject* window =
        Window(panel->gameObject(), "Window", {600, files ? 980.0f : 700.0f}, "Paused");

    SoundRow(window, 170 + up,
             {"MuteButton", "icon_music_on", "icon_music_off", false, "MuteButton", "MusicSlider",
              "ChangeMusicVolume", "Music Volume"});
    SoundRow(window, 56 + up,
             {"SoundButton", "icon_sound_on", "icon_sound_off", true, "SFXMuteButton",
              "SoundSlider", "ChangeSFXVolume", "SFX Volume"});

    engine::Button* resume =
        TextButton(window, "ResumeButton", "Resume", "button", {0, -86 + up}, {340, 108});
    BindPage(resume, "Field");
    resume->gameObject()->AddComponent<AndroidBackButton>();

    Bind(IconButton(window, "HomeButton", "icon_home", {0.5f, 0.5f}, {-110, -232 + up}, 104),
         "SessionAssistant", "Quit");
    Bind(IconButton(window, "RestartButton", "icon_restart", {0.5f, 0.5f}, {110, -232 + up}, 104),
         "SessionAssistant", "RestartLevel");
    AddStoreNotice(panel->gameObject());

    if (files) {
        GameObject* row = Element(window, "ProgressFiles", {0.5f, 0.5f}, {0, -300}, {560, 260});
        auto* exchange = row->AddComponent<ProgressFiles>();
        const std::pair<const char*, const char*> buttons[] = {{"SaveButton", "Save to a file"},
                                                               {"LoadButton", "Load from a file"}};
        for (int i = 0; i < 2; ++i) {
            engine::Button* b = TextButton(row, buttons[i].first, buttons[i].second, "button_blue",
                                           {0, 96.0f - 92.0f * i}, {460, 82});
            b->AddPersistentListener(row, i == 0 ? "SaveToFile" : "LoadFromFile");
            // Long captions: a size smaller than a button's.
            for (const char* part : {"Caption/Text", "Caption/Shadow"})
                if (GameObject* t = b->gameObject()->Find(part))
                    t->GetComponent<engine::Text>()->fontSize = 32;
        }
        exchange->status = Label(row, "Status", "", {0, -80}, kCaptionSize, kInk, false, 520);
        exchange->status->gameObject()->AddComponent<TextWrap>()->text = exchange->status;
    }

    panelclips::Pop(panel);
    return panel;
}

}  // namespace panels
