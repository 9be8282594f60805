/*
 * Runs the coroutine side of tasks: memory for their frames, the switch between parent and child,
 * and what a wait leaves behind. A task and the children it awaits share one TaskRecord, whose
 * leaf is the innermost coroutine. Each wait writes its kind and data into that record, so a
 * record must be attached before the first wait.
 */
#include "engine/FrameTask.h"

#include <array>
#include <exception>
#include <vector>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace engine {

namespace {

// Sizes are rounded up to kGrain; larger frames use the heap as they are.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 32;

// Set once a thread's kept frames are gone: a task freed later (by an object
// that outlives them at exit) goes straight back to the heap.
thread_local bool t_framesGone = false;

struct FreeFrames {
    std::array<std::vector<void*>, kClasses> bySize;
    ~FreeFrames() {
        t_framesGone = true;
        for (auto& list : bySize)
            for (void* p : list) ::operator delete(p);
    }
};

// The address sanitizer sees freed frames only if they really go.
#if defined(__SANITIZE_ADDRESS__)
#define MATCH3_FRAMES_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MATCH3_FRAMES_CHECKED 1
#endif
#endif
#ifdef MATCH3_FRAMES_CHECKED
constexpr bool kKeepFrames = false;
#else
constexpr bool kKeepFrames = true;
#endif

// Gives the free list for a frame size, or null when the plain heap must serve it. 100 bytes fall
// in class (100 + 63) / 64 = 2; the largest size kept is 31 * 64 = 1984.
std::vector<void*>* ListFor(std::size_t size) {
    if (!kKeepFrames || t_framesGone) return nullptr;
    const std::size_t c = (size + kGrain - 1) / kGrain;
    if (c >= kClasses) return nullptr;
    thread_local FreeFrames frames;
    return &frames.bySize[c];
}

}  // namespace

void* FrameTask::promise_type::operator new(std::size_t size) {
    std::vector<void*>* list = ListFor(size);
    if (!list) return ::operator new(size);
    // Allocates the full class size, since a later frame of another size in the class may reuse
    // the block: 100 bytes take 128.
    if (list->empty()) return ::operator new((size + kGrain - 1) / kGrain * kGrain);
    void* p = list->back();
    list->pop_back();
    return p;
}

void FrameTask::promise_type::operator delete(void* frame, std::size_t size) noexcept {
    std::vector<void*>* list = ListFor(size);
    if (!list) {
        ::operator delete(frame);
        return;
    }
    try {
        // Growing the list can throw, which must not leave a noexcept function; the block is then
        // freed instead.
        list->push_back(frame);
    } catch (...) {
        ::operator delete(frame);
    }
}

void FrameTask::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("frame task threw: ") + e.what());
    } catch (...) {
        Log::Error("frame task threw an unknown exception");
    }
    std::terminate();
}

// At the end of a child, its parent becomes the record's leaf again and is resumed directly. A
// root task has no continuation, so control returns to whoever resumed it.
std::coroutine_handle<> FrameTask::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.record) p.record->leaf = p.parent;
        return p.continuation;
    }
    return std::noop_coroutine();
}

// The child starts within the parent's current step, without waiting for a frame.
std::coroutine_handle<> FrameTask::ChildAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& c = child.h_.promise();
    c.record = parent.promise().record;
    c.parent = parent;
    c.continuation = parent;
    if (c.record) c.record->leaf = child.h_;
    return child.h_;
}

// The generation must match too, as a finished record can be reused for another task.
bool TaskHandle::running() const {
    return record_ && record_->generation == generation_ && !record_->finished &&
           !record_->cancelled;
}

void TaskHandle::Stop() {
    if (!running()) return;
    if (record_->owner) record_->owner->scene().StopTask(record_);
}

namespace detail {

bool WaitAwaiter::await_ready() const {
    switch (kind) {
        case WaitKind::Until:
            // An empty condition keeps Until waiting, whereas While goes on at once.
            return condition && condition();
        case WaitKind::While:
            return !condition || !condition();
        case WaitKind::Task:
            return !task.running();
        default:
            return false;
    }
}

void WaitAwaiter::await_suspend(FrameTask::Handle h) {
    TaskRecord* r = h.promise().record;
    if (!r) {
        Log::Error("a frame task waited without being started; it will never resume");
        return;
    }
    r->wait = kind;
    switch (kind) {
        case WaitKind::GameTime:
            // Stored as a point on the clock: 0.5 seconds asked at time 12 gives 12.5.
            r->until = Time::time() + seconds;
            break;
        case WaitKind::RealTime:
            r->until = Time::unscaledTime() + seconds;
            break;
        default:
            break;
    }
    r->condition = std::move(condition);
    r->awaited = task;
}

void PollAwaiter::await_suspend(FrameTask::Handle h) const {
    TaskRecord* r = h.promise().record;
    if (!r) {
        Log::Error("a frame task waited without being started; it will never resume");
        return;
    }
    r->wait = WaitKind::Poll;
    r->poll = poll;
    r->pollArg = arg;
}

}  // namespace detail
}  // namespace engine
