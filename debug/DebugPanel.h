#pragma once
// The developers' on-screen panel: status lines keyed by name and category, a
// frame-rate line, an optional mirror of the log, and a button for every debug
// command the game registers. Everything goes through static calls, which do
// nothing while no panel exists, so callers never need to look for one.

#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

class DebugPanel : public engine::ComponentOf<DebugPanel> {
  public:
    struct Message {
        std::string name;
        std::string category;
        std::string text;
        engine::Ref<engine::Text> display;
    };
    struct Category {
        std::string name;
        bool state = false;
        engine::Ref<engine::Button> button;
    };

    static DebugPanel* main;
    // Lines by name + "_" + category; categories and command buttons by name.
    static std::map<std::string, Message> messages;
    static std::map<std::string, Category> categories;
    static std::map<std::string, engine::Ref<engine::Button>> buttons;
    struct WaitingCommand {
        std::string name;
        std::function<void()> action;
        engine::Ref<const engine::Component> owner;
    };
    static std::vector<WaitingCommand> waitingCommands;
    static constexpr engine::Color systemColor{0.4f, 1, 0.6f, 1};
    static constexpr engine::Color warningColor{0.9f, 0.9f, 0.4f, 1};
    static constexpr engine::Color errorColor{1, 0.4f, 0.4f, 1};
    static constexpr const char* delegatesCategory = "Delegates";
    // The game has no development editor of its own; a developer build may set
    // this to get the editor's start-up behaviour.
    static bool runningInEditor;

    // Settings.
    bool lockOnStart = true;
    bool ignoreDefLogOnStart = true;
    bool hideNewCategories = true;
    bool ignoreDefLog = false;
    bool locked = false;
    float fpsUpdateDelay = 0.5f;

    // Content: the three templates and the parts of the panel.
    engine::Ref<engine::GameObject> messageTemplate;
    engine::Ref<engine::GameObject> delegateTemplate;
    engine::Ref<engine::GameObject> categoryTemplate;
    engine::Ref<engine::GameObject> logContent;
    engine::Ref<engine::GameObject> categoryContent;
    engine::Ref<engine::GameObject> controlPanel;
    engine::Ref<engine::Button> lockButton;
    engine::Ref<engine::Button> unlockButton;
    engine::Ref<engine::Button> clearButton;
    engine::Ref<engine::Button> deflogButton;
    engine::Ref<engine::Button> showAllButton;
    engine::Ref<engine::Button> hideAllButton;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::CanvasGroup> group;
    engine::Ref<engine::GameObject> unlockPanel;

    double fpsTime = 0;
    int FPSCounter = 0;

    // The line (_name, _category) shows `_name: _message`.
    template <class T>
    static void Log(const std::string& _name, const std::string& _category, const T& _message) {
        SetLine(_name, _category, ToText(_message));
    }
    template <class T>
    static void Log(const std::string& _name, const T& _message) {
        SetLine(_name, "N/A", ToText(_message));
    }
    template <class T>
    static void Log(const std::string& _name, const std::string& _category,
                    const std::string& _stacktrace, const T& _message) {
        // The engine's log carries no stack traces; an empty one adds no blank line.
        SetLine(_name, _category,
                _stacktrace.empty() ? ToText(_message) : ToText(_message) + "\n" + _stacktrace);
    }
    // Several actions under one name share one button and all run on a press.
    static void AddDelegate(const std::string& _name, std::function<void()> action);
    // The same for a command of `owner`: registered before any panel exists, it
    // waits for the next panel, as long as its owner lives, so the order in
    // which the game's objects wake does not lose commands.
    static void AddDelegate(const std::string& _name, std::function<void()> action,
                            const engine::Component* owner);
    // Removes every line; categories stay.
    static void Clear();

    // The panel controls, as their buttons do them.
    void Lock();
    void Unlock();
    void ToggleDefLog();
    void ShowAll();
    void HideAll();
    void Close();

    // The colour of a category's lines and button.
    static engine::Color CategoryColor(const std::string& category);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

  private:
    template <class T>
    static std::string ToText(const T& v) {
        if constexpr (std::is_convertible_v<const T&, std::string_view>) {
            return std::string(std::string_view(v));
        } else if constexpr (std::is_same_v<T, bool>) {
            return v ? "True" : "False";
        } else {
            std::ostringstream out;
            out << v;
            return out.str();
        }
    }
    static void SetLine(const std::string& name, const std::string& category, std::string text);
    void RegisterCategory(const std::string& name);
    // Lock (true) or Unlock (false).
    void SetLocked(bool value);
    void SetCategoryState(Category& c, bool state);
    void UpdateCategory(const Category& c);
    void MirrorLog(const engine::LogEntry& entry);
    // Lines and buttons stack top-down in the order they were made.
    void Relayout();

    int logSubscription_ = 0;
    bool layoutDirty_ = true;
    // The width of the category rows when they were last laid out.
    float laidOutWidth_ = -1;
};
