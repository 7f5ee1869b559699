// Timed sequences as C++20 coroutines.
//
//   engine::Seq Blink() {
//       for (int i = 0; i < 5; ++i) co_await engine::WaitForRealSeconds(0.5f);
//   }
//   StartCoroutine(Blink());
//
// A Seq is lazy: it runs nothing until a component starts it, so it can be passed around
// unstarted. Starting runs it at once, inside the starting call, up to its first wait. The
// component that starts it is its host: the sequence ends when the host's StopAllCoroutines is
// called, when the host's object is hidden or destroyed, or when the host is removed. Switching
// the host off does not stop it. A stopped sequence never resumes (its frame is destroyed).
//
// Waits: every wait lasts at least one frame. A wait of s seconds ends at the first frame whose
// accumulated frame time (game time: scaled; real time: unscaled) since the wait began reaches s.
// NextPhysicsStep never ends while the time scale is 0. Awaiting a started sequence resumes in
// the same frame in which that sequence ends; if it is stopped instead, at the next resume pass
// (this frame's when the stop came before it). Awaiting one that already ended resumes at the
// next frame.
#pragma once

#include <coroutine>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "platform/pool.h"

namespace engine {

class Component;
class World;
struct SeqState;

class Seq {
  public:
    struct promise_type {
        promise_type() = default;
        // Member coroutines of a component keep that component's memory alive while they run.
        template <class Self, class... Args>
        requires std::is_base_of_v<Component, std::remove_cvref_t<Self>>
        explicit promise_type(Self& self, Args&&...) : keepAlive(KeepAliveOf(self)) {}

        Seq get_return_object() {
            return Seq(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        // Frames come from the engine's pool: those started together lie together.
        static void* operator new(std::size_t bytes) {
            return pool::Allocate(bytes, pool::Family::Frames);
        }
        static void operator delete(void* frame, std::size_t bytes) noexcept {
            pool::Free(frame, bytes, pool::Family::Frames);
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        // Kept with the running sequence's links: a frame holds no scheduler state, so a small
        // coroutine fits one cache line.
        void unhandled_exception();

        static std::shared_ptr<void> KeepAliveOf(Component& c);

        std::shared_ptr<void> keepAlive;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Seq() = default;
    Seq(Seq&& o) noexcept : h_(o.h_) { o.h_ = nullptr; }
    Seq& operator=(Seq&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = o.h_;
            o.h_ = nullptr;
        }
        return *this;
    }
    Seq(const Seq&) = delete;
    Seq& operator=(const Seq&) = delete;
    ~Seq() {
        if (h_) h_.destroy();
    }
    bool Empty() const { return !h_; }
    Handle Release() {
        Handle h = h_;
        h_ = nullptr;
        return h;
    }

  private:
    explicit Seq(Handle h) : h_(h) {}
    Handle h_;
};

enum class WaitKind : unsigned char { None, NextFrame, GameTime, RealTime, PhysicsStep, Sequence };

// What only starts, errors, stops and awaits between sequences need of one.
struct SeqLinks {
    std::shared_ptr<SeqState> awaited;  // set only while the wait is WaitKind::Sequence
    std::vector<std::weak_ptr<SeqState>> waiters;
    const Component* hostRaw = nullptr;  // identity for stop-all, never dereferenced
    std::string where;                   // "Type on 'object'" for error lines
    std::weak_ptr<SeqState> self;
    std::exception_ptr error;  // what ended it, logged by the scheduler
};

// Book-keeping of one started sequence; owned by the world's scheduler. Only what a resume
// reads is kept here: with its shared block it fills one cache line of the pool, so a resume
// touches that line and the coroutine frame, nothing else.
struct SeqState {
    Seq::Handle handle;
    unsigned long long waitId = 0;  // one per wait: queue entries of older waits are stale
    unsigned long long order = 0;   // start order
    double since = 0;               // the wait's clock (game or real seconds) when it began
    float seconds = 0;
    WaitKind wait = WaitKind::None;
    bool running = false, finished = false, stopped = false;
    std::unique_ptr<SeqLinks> links = std::make_unique<SeqLinks>();
};
static_assert(sizeof(SeqState) <= 48, "a sequence's state and its shared block fill one line");

// A started sequence: can be awaited (co_await) or stopped. Empty when the start failed.
class SeqRef {
  public:
    SeqRef() = default;
    explicit SeqRef(std::shared_ptr<SeqState> s) : state_(std::move(s)) {}
    bool Running() const { return state_ && !state_->finished && !state_->stopped; }
    const std::shared_ptr<SeqState>& State() const { return state_; }

    bool await_ready() const noexcept { return false; }
    void await_suspend(Seq::Handle h) const;
    void await_resume() const noexcept {}

  private:
    std::shared_ptr<SeqState> state_;
};

// The sequence a scheduler resumes now (the innermost one): a wait notes itself on it, and the
// scheduler that resumed it queues the wait once the step has suspended.
namespace detail {
inline SeqState* g_running = nullptr;
[[noreturn]] void WaitedBeforeStarted();
inline SeqState& Suspending(Seq::Handle h) {
    SeqState* s = g_running;
    if (!s || s->handle != h) [[unlikely]]
        WaitedBeforeStarted();
    return *s;
}
inline void NoteWait(Seq::Handle h, WaitKind kind, float seconds) {
    SeqState& s = Suspending(h);
    s.wait = kind;
    s.seconds = seconds;
}
}  // namespace detail

struct WaitForSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Seq::Handle h) const { detail::NoteWait(h, WaitKind::GameTime, seconds); }
    void await_resume() const noexcept {}
};

struct WaitForRealSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Seq::Handle h) const { detail::NoteWait(h, WaitKind::RealTime, seconds); }
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Seq::Handle h) const { detail::NoteWait(h, WaitKind::NextFrame, 0); }
    void await_resume() const noexcept {}
};

struct NextPhysicsStep {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Seq::Handle h) const { detail::NoteWait(h, WaitKind::PhysicsStep, 0); }
    void await_resume() const noexcept {}
};

}  // namespace engine
