#include "engine/FrameTask.h"

#include <exception>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Time.h"

namespace engine {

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

std::coroutine_handle<> FrameTask::FinalAwaiter::await_suspend(Handle h) noexcept {
    promise_type& p = h.promise();
    if (p.continuation) {
        if (p.record) p.record->leaf = p.parent;
        return p.continuation;
    }
    return std::noop_coroutine();
}

std::coroutine_handle<> FrameTask::ChildAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& c = child.h_.promise();
    c.record = parent.promise().record;
    c.parent = parent;
    c.continuation = parent;
    if (c.record) c.record->leaf = child.h_;
    return child.h_;
}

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

}  // namespace detail
}  // namespace engine
