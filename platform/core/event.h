#pragma once
// A multicast event with subscription tokens: unsubscribing one token never removes another
// subscriber's handler, and handlers may (un)subscribe while the event is being raised.

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace pel {

template <class... Args>
class Event {
public:
    using Token = uint64_t;
    Token Subscribe(std::function<void(Args...)> fn) {
        Token t = ++lastToken_;
        handlers_.push_back({t, std::move(fn)});
        return t;
    }
    // Token 0 (never subscribed) is ignored.
    void Unsubscribe(Token t) {
        if (t == 0) return;
        for (auto& h : handlers_)
            if (h.token == t) h.token = 0;
        if (raising_ == 0) Compact();
    }
    void Raise(Args... args) {
        ++raising_;
        const size_t n = handlers_.size();
        for (size_t i = 0; i < n; ++i) {
            if (handlers_[i].token == 0) continue;
            auto fn = handlers_[i].fn;  // the handler may unsubscribe itself
            fn(args...);
        }
        --raising_;
        if (raising_ == 0) Compact();
    }
    size_t Count() const {
        size_t n = 0;
        for (auto& h : handlers_) n += h.token != 0;
        return n;
    }
    void Clear() { handlers_.clear(); }

private:
    void Compact() {
        std::erase_if(handlers_, [](const Entry& e) { return e.token == 0; });
    }
    struct Entry {
        Token token;
        std::function<void(Args...)> fn;
    };
    std::vector<Entry> handlers_;
    Token lastToken_ = 0;
    int raising_ = 0;
};

}  // namespace pel
