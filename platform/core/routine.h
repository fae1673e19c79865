#pragma once
// Timed routines as C++20 coroutines. A routine is a member function returning `Routine`:
//
//     Routine Flight() {
//         co_await WaitSeconds(0.05f);
//         while (moving) { Step(); co_await NextFrame(); }
//     }
//     ...
//     StartRoutine(Flight());
//
// StartRoutine runs it at once up to its first wait. Waits count game time, so a time scale of
// 0 holds every routine where it is. A routine ends with its component's entity.

#include <coroutine>
#include <exception>
#include <utility>

namespace pel {

class Routine {
public:
    enum class Wait { None, Seconds, Frame };

    struct promise_type {
        Wait wait = Wait::None;
        double seconds = 0.0;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    // Runs to the next wait; rethrows what the routine threw.
    void Resume() {
        if (Done()) return;
        handle_.promise().wait = Wait::None;
        handle_.resume();
        if (auto e = handle_.promise().error) {
            handle_.promise().error = nullptr;
            std::rethrow_exception(e);
        }
    }
    Wait PendingWait() const { return handle_ ? handle_.promise().wait : Wait::None; }
    double PendingSeconds() const { return handle_ ? handle_.promise().seconds : 0.0; }
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

private:
    Handle handle_;
};

// Waits the given seconds of game time.
struct WaitSeconds {
    double seconds;
    explicit WaitSeconds(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = Routine::Wait::Seconds;
        h.promise().seconds = seconds;
    }
    void await_resume() const noexcept {}
};

// Waits until the next frame in which game time moves on.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = Routine::Wait::Frame; }
    void await_resume() const noexcept {}
};

}  // namespace pel
