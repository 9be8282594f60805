#pragma once
// Work that spans frames, as C++20 coroutines.
//
//   FrameTask Blink() {
//       co_await NextFrame();             // resume next frame
//       co_await WaitSeconds(0.1f);       // seconds of game time (stops at time scale 0)
//       co_await WaitRealSeconds(0.5f);   // seconds of real time
//       co_await WaitUntil([&] { return ready; });
//       co_await WaitWhile([&] { return busy; });
//       co_await OtherTask();             // runs it as a child, to its end
//   }
//   TaskHandle h = component->StartTask(Blink());
//
// Starting a task runs its first step inside the call, up to its first wait.
// Afterwards the scene resumes it once per frame, in start order. A task belongs
// to a scene object; deactivating or destroying that object, or stopping its
// tasks, ends the task at its current wait (never in the middle of a step) and
// frees the coroutine frame along with every child it was awaiting.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

class GameObject;
class Scene;
struct TaskRecord;

class FrameTask {
  public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        TaskRecord* record = nullptr;
        std::coroutine_handle<> continuation;
        Handle parent;
        FrameTask get_return_object() { return FrameTask(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
        // Task frames are made and freed all the time (every chip's destruction,
        // landing, flash): they are kept for reuse by size instead of going back
        // to the heap.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;
    };

    FrameTask() = default;
    FrameTask(FrameTask&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    FrameTask& operator=(FrameTask&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    FrameTask(const FrameTask&) = delete;
    FrameTask& operator=(const FrameTask&) = delete;
    ~FrameTask() {
        if (h_) h_.destroy();
    }
    bool valid() const { return static_cast<bool>(h_); }
    bool done() const { return !h_ || h_.done(); }
    Handle release() { return std::exchange(h_, {}); }

    // `co_await child;` runs the child to its end as part of this task.
    struct ChildAwaiter {
        FrameTask& child;
        bool await_ready() const noexcept { return child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const noexcept {}
    };
    struct OwningChildAwaiter;
    ChildAwaiter operator co_await() & noexcept { return ChildAwaiter{*this}; }
    // Awaiting a temporary keeps it alive inside the awaiter.
    OwningChildAwaiter operator co_await() && noexcept;

  private:
    explicit FrameTask(Handle h) : h_(h) {}
    Handle h_;
};

struct FrameTask::OwningChildAwaiter {
    FrameTask child;
    bool await_ready() const noexcept { return child.done(); }
    std::coroutine_handle<> await_suspend(Handle parent) noexcept {
        return ChildAwaiter{child}.await_suspend(parent);
    }
    void await_resume() const noexcept {}
};
inline FrameTask::OwningChildAwaiter FrameTask::operator co_await() && noexcept {
    return OwningChildAwaiter{std::move(*this)};
}

enum class WaitKind : std::uint8_t { NextFrame, GameTime, RealTime, Until, While, Task, Poll };

struct TaskRecord;

// Reference to a started task; reads as not running once it ended or was stopped.
class TaskHandle {
  public:
    TaskHandle() = default;
    bool running() const;
    void Stop();
    explicit operator bool() const { return running(); }

  private:
    friend class Scene;
    TaskHandle(TaskRecord* r, std::uint32_t gen) : record_(r), generation_(gen) {}
    TaskRecord* record_ = nullptr;
    std::uint32_t generation_ = 0;
};

struct TaskRecord {
    FrameTask::Handle root;
    FrameTask::Handle leaf;
    GameObject* owner = nullptr;
    WaitKind wait = WaitKind::NextFrame;
    double until = 0;
    std::function<bool()> condition;
    bool (*poll)(void*) = nullptr;
    void* pollArg = nullptr;
    TaskHandle awaited;
    std::int64_t lastFrame = -1;
    std::uint32_t generation = 1;
    bool running = false;    // inside a step right now
    bool cancelled = false;  // stop asked while running; freed when the step ends
    bool finished = false;   // ended or stopped; the record is free for reuse
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> condition;
    TaskHandle task;
    explicit WaitAwaiter(WaitKind k, double s = 0, std::function<bool()> c = {}, TaskHandle t = {})
        : kind(k), seconds(s), condition(std::move(c)), task(t) {}
    bool await_ready() const;
    void await_suspend(FrameTask::Handle h);
    void await_resume() const noexcept {}
};
struct PollAwaiter {
    bool (*poll)(void*);
    void* arg;
    bool await_ready() const noexcept { return false; }
    void await_suspend(FrameTask::Handle h) const;
    void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::WaitAwaiter NextFrame() {
    return detail::WaitAwaiter(WaitKind::NextFrame);
}
inline detail::WaitAwaiter WaitSeconds(double gameSeconds) {
    return detail::WaitAwaiter(WaitKind::GameTime, gameSeconds);
}
inline detail::WaitAwaiter WaitRealSeconds(double realSeconds) {
    return detail::WaitAwaiter(WaitKind::RealTime, realSeconds);
}
// Continues at once when the condition already holds; otherwise tests it every frame.
inline detail::WaitAwaiter WaitUntil(std::function<bool()> c) {
    return detail::WaitAwaiter(WaitKind::Until, 0, std::move(c));
}
inline detail::WaitAwaiter WaitWhile(std::function<bool()> c) {
    return detail::WaitAwaiter(WaitKind::While, 0, std::move(c));
}
// From the next frame on, asks `poll(arg)` once a frame at the task's turn and
// goes on in the first frame it says so. Cheaper than resuming the task to
// find it has nothing to do: what the poll does stays its own side effect.
inline detail::PollAwaiter NextFrameWhen(bool (*poll)(void*), void* arg) {
    return detail::PollAwaiter{poll, arg};
}
// Waits for a task started elsewhere to end.
inline detail::WaitAwaiter WaitForTask(TaskHandle t) {
    return detail::WaitAwaiter(WaitKind::Task, 0, {}, t);
}

}  // namespace engine
