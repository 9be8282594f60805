#pragma once
// A list of handlers invoked together. Lists the game keeps as statics start
// with one handler that does nothing, so invoking them is always safe.

#include <functional>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class CallbackList {
  public:
    using Handler = std::function<void(Args...)>;
    CallbackList() {
        handlers_.push_back([](Args...) {});
    }
    CallbackList& operator+=(Handler h) {
        handlers_.push_back(std::move(h));
        return *this;
    }
    void operator()(Args... args) const {
        // Copy: a handler may append another while we run.
        auto list = handlers_;
        for (auto& h : list) h(args...);
    }
    std::size_t size() const { return handlers_.size(); }
    // Back to the single do-nothing handler (between test cases).
    void Reset() {
        handlers_.clear();
        handlers_.push_back([](Args...) {});
    }

  private:
    std::vector<Handler> handlers_;
};

}  // namespace engine
