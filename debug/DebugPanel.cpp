/*
 * Runs an on-screen panel of text lines and command buttons, grouped in categories that can be
 * shown or hidden. Lines, categories and buttons live in static maps, and static calls reach the
 * panel through `main`, the one that woke last. SetLine and AddDelegate create objects from
 * templates on first use and find them by key afterwards. Changes to what is visible mark
 * `layoutDirty_`, and Update then runs Relayout once for the frame.
 */
#include "debug/DebugPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

DebugPanel* DebugPanel::main = nullptr;
std::map<std::string, DebugPanel::Message> DebugPanel::messages;
std::map<std::string, DebugPanel::Category> DebugPanel::categories;
std::map<std::string, engine::Ref<engine::Button>> DebugPanel::buttons;
std::vector<DebugPanel::WaitingCommand> DebugPanel::waitingCommands;
bool DebugPanel::runningInEditor = false;

namespace {

constexpr float kLineHeight = 26;
constexpr float kCategoryGap = 6;

// FNV-1a: stable across runs and platforms, so equal messages share a line.
std::int32_t Hash32(const std::string& s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) {
        h ^= c;
        h *= 16777619u;
    }
    return static_cast<std::int32_t>(h);
}

void SetAlpha(engine::Button* b, float alpha) {
    if (!b) return;
    if (auto* img = b->GetComponent<engine::Image>()) img->color.a = alpha;
}

void SetLabel(engine::GameObject* o, const std::string& text) {
    if (auto* t = o->GetComponentInChildren<engine::Text>(true)) t->text = text;
}

void Activate(const engine::Ref<engine::GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

}  // namespace

engine::Color DebugPanel::CategoryColor(const std::string& category) {
    if (category == "System") return systemColor;
    if (category == "Warning") return warningColor;
    if (category == "Error") return errorColor;
    return engine::Color::white();
}

void DebugPanel::Awake() {
    main = this;
    // Lines and buttons of an earlier panel went with its objects.
    messages.clear();
    categories.clear();
    buttons.clear();

    if (group) group->gameObject()->SetActive(true);
    Activate(unlockPanel, true);
    if (lockButton) lockButton->onClick += [this] { Lock(); };
    if (unlockButton) unlockButton->onClick += [this] { Unlock(); };
    if (clearButton) clearButton->onClick += [] { Clear(); };
    if (deflogButton) deflogButton->onClick += [this] { ToggleDefLog(); };
    if (showAllButton) showAllButton->onClick += [this] { ShowAll(); };
    if (hideAllButton) hideAllButton->onClick += [this] { HideAll(); };
    if (closeButton) closeButton->onClick += [this] { Close(); };
    if (auto* img = deflogButton ? deflogButton->GetComponent<engine::Image>() : nullptr)
        img->color = ignoreDefLog ? engine::Color(0, 1, 0, 1) : engine::Color::white();
    // Locking comes before the waiting commands are replayed, so their buttons are created hidden
    // when the panel starts locked.
    if (lockOnStart) Lock();
    if (ignoreDefLogOnStart && runningInEditor) ToggleDefLog();
    logSubscription_ = engine::Log::Subscribe([this](const engine::LogEntry& e) { MirrorLog(e); });
    // Commands queued before this panel existed become buttons now; AddDelegate needs `main`, set
    // above. One whose owner is gone is dropped, because its action may still refer to that owner.
    std::vector<WaitingCommand> waiting = std::move(waitingCommands);
    waitingCommands.clear();
    for (WaitingCommand& c : waiting)
        if (c.owner) AddDelegate(c.name, std::move(c.action));
}

void DebugPanel::OnDestroy() {
    // The subscription's callback holds `this`, so it must end with the panel in either case. The
    // shared maps are cleared only while this panel is still `main`; otherwise a newer panel may
    // be using them.
    engine::Log::Unsubscribe(logSubscription_);
    if (main == this) {
        main = nullptr;
        messages.clear();
        categories.clear();
        buttons.clear();
    }
}

// Rewrites the line of this name and category, or creates it when the key is new or its display is
// gone. "FPS" in "System" has the key "FPS_System", so the same name in another category gets its
// own line. Without a panel, or its template and parent for a new line, the text is dropped.
void DebugPanel::SetLine(const std::string& name, const std::string& category, std::string text) {
    DebugPanel* panel = main;
    if (!panel) return;
    std::string key = name + "_" + category;
    auto it = messages.find(key);
    if (it == messages.end() || !it->second.display) {
        if (!panel->messageTemplate || !panel->logContent) return;
        engine::GameObject* line = panel->gameObject()->scene().Instantiate(
            *panel->messageTemplate, panel->logContent.get());
        line->transform().localScale = engine::Vector3::one();
        Message m{name, category, {}, line->GetComponentInChildren<engine::Text>(true)};
        if (m.display) m.display->color = CategoryColor(category);
        panel->RegisterCategory(category);
        it = messages.insert_or_assign(key, std::move(m)).first;
        panel->layoutDirty_ = true;
    }
    Message& m = it->second;
    m.text = std::move(text);
    if (!m.display) return;
    m.display->text = m.name + ": " + m.text;
    auto c = categories.find(category);
    // A new line may belong to a hidden category, so its visibility is matched here, and the
    // layout is marked only when that changes.
    bool shown = c != categories.end() && c->second.state;
    if (m.display->gameObject()->activeSelf() != shown) {
        m.display->gameObject()->SetActive(shown);
        panel->layoutDirty_ = true;
    }
}

// One button per name: a second call with the same name adds its action to the existing button,
// and a click then runs both. An empty action still creates the button.
void DebugPanel::AddDelegate(const std::string& _name, std::function<void()> action) {
    DebugPanel* panel = main;
    if (!panel) return;
    engine::Button* button = nullptr;
    if (auto it = buttons.find(_name); it != buttons.end()) button = it->second.get();
    if (!button) {
        if (!panel->delegateTemplate || !panel->logContent) return;
        engine::GameObject* o = panel->gameObject()->scene().Instantiate(*panel->delegateTemplate,
                                                                         panel->logContent.get());
        o->transform().localScale = engine::Vector3::one();
        SetLabel(o, _name);
        button = o->GetComponent<engine::Button>();
        if (!button) button = o->AddComponent<engine::Button>();
        panel->RegisterCategory(delegatesCategory);
        buttons[_name] = button;
        o->SetActive(!panel->locked && categories[delegatesCategory].state);
        panel->layoutDirty_ = true;
    }
    if (action) button->onClick += std::move(action);
}

// `owner` matters only while no panel exists: it lets Awake skip the command if the owner has gone
// by then. Entries with dead owners are swept out before each addition, so they do not pile up.
void DebugPanel::AddDelegate(const std::string& _name, std::function<void()> action,
                             const engine::Component* owner) {
    if (main) {
        AddDelegate(_name, std::move(action));
        return;
    }
    std::erase_if(waitingCommands, [](const WaitingCommand& c) { return !c.owner; });
    waitingCommands.push_back({_name, std::move(action), owner});
}

// Categories keep their state and command buttons stay. A later SetLine builds its line anew.
void DebugPanel::Clear() {
    for (auto& [key, m] : messages)
        if (m.display) {
            engine::GameObject* o = m.display->gameObject();
            o->scene().Destroy(o);
        }
    messages.clear();
    if (main) main->layoutDirty_ = true;
}

// A known name is left alone, so its shown or hidden state survives. Without a template the
// category is still recorded, only without a button.
void DebugPanel::RegisterCategory(const std::string& name) {
    if (categories.count(name)) return;
    Category c{name, !hideNewCategories, {}};
    if (categoryTemplate && categoryContent) {
        engine::GameObject* o =
            gameObject()->scene().Instantiate(*categoryTemplate, categoryContent.get());
        o->transform().localScale = engine::Vector3::one();
        SetLabel(o, name);
        c.button = o->GetComponent<engine::Button>();
        if (!c.button) c.button = o->AddComponent<engine::Button>();
        if (auto* img = o->GetComponent<engine::Image>()) {
            img->color = CategoryColor(name);
            img->color.a = c.state ? 1.0f : 0.5f;
        }
        // The click looks the category up by name, since `c` is a local that is moved into the map
        // below and the entry may be cleared later.
        c.button->onClick += [this, name] {
            auto it = categories.find(name);
            if (it != categories.end()) SetCategoryState(it->second, !it->second.state);
        };
        layoutDirty_ = true;
    }
    categories.emplace(name, std::move(c));
}

void DebugPanel::SetCategoryState(Category& c, bool state) {
    c.state = state;
    SetAlpha(c.button.get(), state ? 1.0f : 0.5f);
    UpdateCategory(c);
}

void DebugPanel::UpdateCategory(const Category& c) {
    if (c.name == delegatesCategory) {
        // Command buttons never show through a locked panel.
        for (auto& [name, b] : buttons)
            if (b) b->gameObject()->SetActive(c.state && !locked);
    } else {
        for (auto& [key, m] : messages)
            if (m.category == c.name && m.display) m.display->gameObject()->SetActive(c.state);
    }
    layoutDirty_ = true;
}

void DebugPanel::Lock() {
    SetLocked(true);
}

void DebugPanel::Unlock() {
    SetLocked(false);
}

// Category states are not touched, so unlocking brings the command buttons back only if their
// category was shown. With raycasts off, clicks pass through the locked group.
void DebugPanel::SetLocked(bool value) {
    locked = value;
    Activate(controlPanel, !value);
    Activate(categoryContent, !value);
    Activate(unlockPanel, value);
    if (group) {
        group->alpha = value ? 0.5f : 1;
        group->blocksRaycasts = !value;
        group->interactable = !value;
        // A locked panel keeps its lines but drops its backdrop, so the game
        // underneath is not dimmed for a player who never opens it.
        if (auto* backdrop = group->gameObject()->GetComponent<engine::Image>())
            backdrop->setEnabled(!value);
    }
    // Unlocked, the command buttons show with their category.
    auto d = categories.find(delegatesCategory);
    const bool shown = !value && d != categories.end() && d->second.state;
    for (auto& [name, b] : buttons)
        if (b) b->gameObject()->SetActive(shown);
    layoutDirty_ = true;
}

// Affects only the copying of engine log entries in MirrorLog; direct calls to SetLine still show.
// Green means entries are being ignored.
void DebugPanel::ToggleDefLog() {
    ignoreDefLog = !ignoreDefLog;
    if (auto* img = deflogButton ? deflogButton->GetComponent<engine::Image>() : nullptr)
        img->color = ignoreDefLog ? engine::Color(0, 1, 0, 1) : engine::Color::white();
}

void DebugPanel::ShowAll() {
    for (auto& [name, c] : categories) SetCategoryState(c, true);
}

void DebugPanel::HideAll() {
    for (auto& [name, c] : categories) SetCategoryState(c, false);
}

void DebugPanel::Close() {
    gameObject()->SetActive(false);
}

// The stack trace is part of the hash, so the same text logged from two places gets two names.
void DebugPanel::MirrorLog(const engine::LogEntry& e) {
    if (ignoreDefLog) return;
    std::string name = std::to_string(Hash32(e.stackTrace + e.text));
    switch (e.level) {
        case engine::LogLevel::Error:
            Log(name, "Error", e.stackTrace, e.text);
            break;
        case engine::LogLevel::Warning:
            Log(name, "Warning", e.stackTrace, e.text);
            break;
        default:
            Log(name, "Log", e.text);
            break;
    }
}

void DebugPanel::Update() {
    ++FPSCounter;
    double now = engine::Time::unscaledTime();
    // Frames since the last reading over the real time they took: 30 frames in 0.5 seconds give
    // 60. Unscaled time keeps the figure right while the game is slowed or paused.
    if (now > fpsTime + fpsUpdateDelay) {
        int value = static_cast<int>(std::lround(FPSCounter / (now - fpsTime)));
        Log("FPS", "System", value);
        fpsTime = now;
        FPSCounter = 0;
    }
    // A turn of the screen changes the width the category buttons wrap in.
    if (auto* row =
            categoryContent ? categoryContent->GetComponent<engine::RectTransform>() : nullptr;
        row && categoryContent->activeInHierarchy() && row->rect().width != laidOutWidth_)
        layoutDirty_ = true;
    if (layoutDirty_) Relayout();
}

void DebugPanel::Relayout() {
    layoutDirty_ = false;
    if (logContent) {
        float y = 0;
        // Hidden lines are skipped and leave no gap: visible heights of 26, 52 and 26 go to 0, -26
        // and -78. A text line takes its preferred height, but at least `kLineHeight`.
        for (engine::GameObject* child : logContent->children()) {
            if (!child->activeSelf()) continue;
            auto* rt = child->GetComponent<engine::RectTransform>();
            if (!rt) continue;
            float h = rt->sizeDelta.y > 0 ? rt->sizeDelta.y : kLineHeight;
            if (auto* t = child->GetComponent<engine::Text>())
                h = std::max(kLineHeight, t->preferredSize().y);
            rt->sizeDelta.y = h;
            rt->anchoredPosition = {rt->anchoredPosition.x, -y};
            y += h;
        }
    }
    // Category buttons flow left to right and wrap onto as many rows as the
    // width needs; the row band grows to hold them and the lines start below it.
    auto* row = categoryContent ? categoryContent->GetComponent<engine::RectTransform>() : nullptr;
    if (!row) return;
    laidOutWidth_ = row->rect().width;
    float x = kCategoryGap, y = kCategoryGap, rowHeight = 0;
    for (engine::GameObject* child : categoryContent->children()) {
        auto* rt = child->GetComponent<engine::RectTransform>();
        if (!rt || !child->activeSelf()) continue;
        // The first test keeps a button wider than the row from wrapping off an empty row. With a
        // width of 200 and buttons of 90 by 30, the second starts at 102 and needs 198, so it
        // fits; the third would start at 198 and moves to x = 6, y = 42. The band is then 42 + 30
        // + 6 = 78 high.
        if (x > kCategoryGap && x + rt->sizeDelta.x + kCategoryGap > laidOutWidth_) {
            x = kCategoryGap;
            y += rowHeight + kCategoryGap;
            rowHeight = 0;
        }
        rt->anchoredPosition = {x, -y};
        x += rt->sizeDelta.x + kCategoryGap;
        rowHeight = std::max(rowHeight, rt->sizeDelta.y);
    }
    row->sizeDelta.y = y + rowHeight + kCategoryGap;
    if (auto* lines = logContent ? logContent->GetComponent<engine::RectTransform>() : nullptr) {
        // Positions below the top are negative, so the row's offset is negated: a row at -10 that
        // is 78 high gives 10 + 78 + 6 = 94, and the lines start at -94.
        const float top = -row->anchoredPosition.y + row->sizeDelta.y + kCategoryGap;
        lines->anchoredPosition.y = -top;
        lines->sizeDelta.y = -top;
    }
}
