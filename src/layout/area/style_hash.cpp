// Hashes of the records that the area tree interns. Equal records must hash
// equally; every field takes part, so that records that differ rarely meet.
#include <bit>
#include <string>

#include "layout/area/area_tree.hpp"

namespace korvo {
namespace {

// Mix gives each field type one way into a HashMixer, so the two hash functions below take one
// call per field. Composite values such as sides, radii and keeps feed their parts in a fixed
// order. Optionals add a presence flag first.
class Mix {
public:
    void operator()(std::uint64_t v) { m_.add(v); }
    // Adding 0.0 turns -0.0 into +0.0, so the two zeros, which compare equal, also hash equally.
    void operator()(double v) { m_.add(std::bit_cast<std::uint64_t>(v + 0.0)); }
    void operator()(bool v) { m_.add(v ? 1 : 0); }
    void operator()(const Color& c) {
        // The four channels are packed into one value, so a colour costs one mixing step.
        m_.add((std::uint64_t{c.r} << 24) | (std::uint64_t{c.g} << 16) | (std::uint64_t{c.b} << 8) | c.a);
    }
    void operator()(const std::string& s) { m_.add_bytes(s.data(), s.size()); }
    // The same value as for its std::string, hashed once when it was made.
    void operator()(const SharedText& s) { m_.add(s.hash()); }
    // Every enum hashes by its underlying value.
    template <class E>
        requires std::is_enum_v<E>
    void operator()(E e) {
        m_.add(static_cast<std::uint64_t>(e));
    }
    // The value goes through uint32 so that a negative value is not sign-extended: -1 is added as
    // 0xFFFFFFFF.
    void operator()(std::int32_t v) { m_.add(static_cast<std::uint32_t>(v)); }
    void operator()(std::uint16_t v) { m_.add(v); }
    template <class T>
    void operator()(const Sides<T>& s) {
        (*this)(s.top);
        (*this)(s.right);
        (*this)(s.bottom);
        (*this)(s.left);
    }
    void operator()(const CornerRadii& r) {
        (*this)(r.top_left);
        (*this)(r.top_right);
        (*this)(r.bottom_right);
        (*this)(r.bottom_left);
    }
    void operator()(const TextDecoration& d) {
        // Each decoration gets one bit, so the three flags cost one step.
        m_.add((d.underline ? 1u : 0u) | (d.overline ? 2u : 0u) | (d.line_through ? 4u : 0u));
    }
    void operator()(const Keep& k) {
        (*this)(k.kind);
        (*this)(k.strength);
    }
    void operator()(const Keeps& k) {
        (*this)(k.keep_together);
        (*this)(k.keep_with_next);
        (*this)(k.keep_with_previous);
    }
    // Absent and present differ even where the value would hash as 0.
    template <class T>
    void operator()(const std::optional<T>& v) {
        m_.add(v ? 1 : 0);
        if (v) (*this)(*v);
    }

    std::uint64_t value() const { return m_.value(); }

private:
    HashMixer m_;
};

}  // namespace

// The order of these calls is part of the hash: reordering them changes every value, but equal
// traits still hash equally.
std::uint64_t TraitsHash::operator()(const Traits& t) const {
    Mix m;
    m(t.color);
    m(t.background_color);
    m(t.font_family);
    m(t.font_size);
    m(t.font_weight);
    m(t.font_style);
    m(t.padding);
    m(t.border_widths);
    m(t.border_colors);
    m(t.border_styles);
    m(t.text_align);
    m(t.line_height);
    m(t.letter_spacing);
    m(t.word_spacing);
    m(t.border_radii);
    m(t.overflow);
    m(t.opacity);
    m(t.text_transform);
    m(t.font_variant);
    m(t.display_align);
    m(t.baseline_shift);
    m(t.hyphenate);
    m(t.hyphenation_push_character_count);
    m(t.hyphenation_remain_character_count);
    m(t.font_stretch);
    m(t.text_align_last);
    m(t.change_bar_color);
    m(t.span_all);
    m(t.role);
    m(t.xml_lang);
    m(t.writing_mode);
    m(t.direction_rtl);
    m(t.link_destination);
    m(t.leader_pattern);
    m(t.rule_style);
    m(t.rule_thickness);
    m(t.text_decoration);
    return m.value();
}

// Widows and orphans go through the int32 overload. Keeps and breaks go through the optional
// overload, so an absent break and a present Auto would differ.
std::uint64_t BlockFactsHash::operator()(const BlockFacts& f) const {
    Mix m;
    m(f.keeps);
    m(f.widows);
    m(f.orphans);
    m(f.break_before);
    m(f.break_after);
    return m.value();
}

}  // namespace korvo
