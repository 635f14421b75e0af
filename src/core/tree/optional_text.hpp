#pragma once
// An optional text in one pointer: most nodes carry no id, and a node with
// a std::optional<std::string> would be 32 bytes larger. Reads like
// std::optional<std::string>.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace korvo {

class OptionalText {
public:
    OptionalText() noexcept = default;
    OptionalText(std::nullopt_t) noexcept {}
    OptionalText(std::string text) : text_(std::make_unique<std::string>(std::move(text))) {}
    OptionalText(std::optional<std::string> text)
        : text_(text ? std::make_unique<std::string>(std::move(*text)) : nullptr) {}
    OptionalText(OptionalText&&) noexcept = default;
    OptionalText& operator=(OptionalText&&) noexcept = default;
    OptionalText(const OptionalText& other)
        : text_(other.text_ ? std::make_unique<std::string>(*other.text_) : nullptr) {}
    OptionalText& operator=(const OptionalText& other) {
        if (this != &other) text_ = other.text_ ? std::make_unique<std::string>(*other.text_) : nullptr;
        return *this;
    }

    bool has_value() const noexcept { return text_ != nullptr; }
    explicit operator bool() const noexcept { return has_value(); }
    // Only meaningful when a value is present.
    const std::string& operator*() const noexcept { return *text_; }
    const std::string* operator->() const noexcept { return text_.get(); }
    const std::string& value() const {
        if (!text_) throw std::bad_optional_access();
        return *text_;
    }
    void reset() noexcept { text_.reset(); }
    operator std::optional<std::string>() const {
        return text_ ? std::optional<std::string>(*text_) : std::nullopt;
    }

    friend bool operator==(const OptionalText& a, std::nullopt_t) noexcept { return !a.has_value(); }
    friend bool operator==(const OptionalText& a, std::string_view b) noexcept { return a.has_value() && *a == b; }
    friend bool operator==(const OptionalText& a, const std::string& b) noexcept { return a == std::string_view(b); }
    friend bool operator==(const OptionalText& a, const char* b) noexcept { return a == std::string_view(b); }
    friend bool operator==(const OptionalText& a, const OptionalText& b) noexcept {
        return a.has_value() ? b.has_value() && *a == *b : !b.has_value();
    }

private:
    std::unique_ptr<std::string> text_;
};

}  // namespace korvo
