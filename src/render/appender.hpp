#pragma once
// Appends to a string through a small buffer on the stack. The writers put
// out a great many short pieces and numbers; through the buffer they cost
// one append to the string per few hundred bytes rather than one per piece.
// What is put reaches the string on flush() and when the appender goes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/memory/bulk_memory.hpp"
#include "types/number_format.hpp"

namespace korvo {

// Room for about `bytes` more in `out` at once, for an output whose size is
// estimated ahead: bulk memory asked for huge pages, made present step by
// step by reserve_bulk as it fills, so that room beyond the estimate's
// truth costs address space only.
inline void reserve_output(std::string& out, std::size_t bytes) {
    if (bytes <= out.capacity() - out.size()) return;
    out.reserve(out.size() + bytes);
    advise_bulk(out.data(), out.capacity());
}

class Appender {
public:
    // `bulk`: the string grows by reserve_bulk, for outputs of many
    // megabytes.
    explicit Appender(std::string& out, bool bulk = false) : out_(out), bulk_(bulk) {}
    Appender(const Appender&) = delete;
    Appender& operator=(const Appender&) = delete;
    ~Appender() { flush(); }

    Appender& put(std::string_view text) {
        if (text.size() > room()) {
            flush();
            if (text.size() > sizeof buf_) {
                out_.append(text);
                return *this;
            }
        }
        std::memcpy(at_, text.data(), text.size());
        at_ += text.size();
        return *this;
    }
    // A string literal: its length is known here, so the copy is a move or
    // two rather than a call. Other character arrays go as string views.
    template <std::size_t N>
    Appender& put(const char (&literal)[N]) {
        constexpr std::size_t n = N - 1;
        if (n > room()) flush();
        std::memcpy(at_, literal, n);
        at_ += n;
        return *this;
    }
    Appender& put(char c) {
        if (room() == 0) flush();
        *at_++ = c;
        return *this;
    }
    // append_thousandths_fixed and append_thousandths_display.
    Appender& thousandths_fixed(std::int64_t v) {
        if (room() < kNumberChars) flush();
        at_ = write_thousandths_fixed(at_, v);
        return *this;
    }
    Appender& thousandths_display(std::int64_t v) {
        if (room() < kNumberChars) flush();
        at_ = write_thousandths_display(at_, v);
        return *this;
    }
    Appender& uint(std::uint64_t v) {
        if (room() < kNumberChars) flush();
        at_ = write_uint(at_, v);
        return *this;
    }

    void flush() {
        const auto n = static_cast<std::size_t>(at_ - buf_);
        if (bulk_) reserve_bulk(out_, n);
        out_.append(buf_, n);
        at_ = buf_;
    }
    // The length the string will have once flushed.
    std::size_t size() const { return out_.size() + static_cast<std::size_t>(at_ - buf_); }
    // The string with everything put so far, for writers that append to it
    // directly.
    std::string& flushed() {
        flush();
        return out_;
    }

private:
    std::size_t room() const { return static_cast<std::size_t>(buf_ + sizeof buf_ - at_); }

    std::string& out_;
    bool bulk_;
    char buf_[512];
    char* at_ = buf_;
};

}  // namespace korvo
