/*
 * Reads the attributes of one start tag one at a time, checks that no name repeats within the tag,
 * and unescapes attribute values. AttributeNames compares names by linear search while a tag has
 * at most kLinearLimit of them, then moves to an open-addressing table whose slots carry a tag
 * number, so a slot left by an older tag counts as empty. An AttributeReader clears the
 * AttributeNames it is given when it is built, and each next() resumes at pos_. After a fault,
 * next() moves pos_ past the faulty token so that later calls can read the attributes that follow.
 */
#include "core/xml/attributes.hpp"

#include "core/xml/describe.hpp"
#include "core/xml/names.hpp"
#include "core/xml/references.hpp"
#include "types/unicode.hpp"

namespace korvo::xml {

// The list is always emptied; the table is only marked stale by moving to the next tag, so its
// slots are not touched.
void AttributeNames::clear() {
    list_.clear();
    if (hashed_) {
        hashed_ = false;
        // Slots that were never used hold tag 0, so a tag_ that wrapped to 0 would make them all
        // look taken; they are reset and counting starts again at 1.
        if (++tag_ == 0) {
            // After four billion tags: start the slots afresh.
            table_.assign(table_.size(), Slot{});
            tag_ = 1;
        }
    }
}

// The table only grows, and every capacity passed in is a power of two (64, then doublings), which
// the mask in insert_hashed relies on; the new tag empties every slot before each listed name is
// put back.
void AttributeNames::rebuild(std::size_t capacity) {
    if (capacity > table_.size()) table_.assign(capacity, Slot{});
    if (++tag_ == 0) {
        table_.assign(table_.size(), Slot{});
        tag_ = 1;
    }
    for (std::string_view name : list_) (void)insert_hashed(name);
}

bool AttributeNames::insert_hashed(std::string_view name) {
    const std::size_t mask = table_.size() - 1;
    // Linear probing from the hashed slot; the loop ends because the table is kept at most half
    // full, so a free slot always exists.
    for (std::size_t i = hash_(name) & mask;; i = (i + 1) & mask) {
        Slot& s = table_[i];
        if (s.tag != tag_) {
            s = Slot{name, tag_};
            return true;
        }
        if (s.name == name) return false;
    }
}

bool AttributeNames::insert(std::string_view name) {
    if (!hashed_) {
        for (std::string_view seen : list_) {
            if (seen == name) return false;
        }
        list_.push_back(name);
        // On the 17th distinct name the list holds 17 entries, so rebuild puts all of them, the
        // new one included, into a table of at least 64 slots.
        if (list_.size() > kLinearLimit) {
            // A tag with very many attributes: switch to hashing so that the
            // check stays linear overall.
            hashed_ = true;
            rebuild(table_.size() > 4 * kLinearLimit ? table_.size() : 4 * kLinearLimit);
        }
        return true;
    }
    // Keeps the table at most half full: with 32 names in 64 slots, the 33rd gives 66 > 64 and the
    // table doubles to 128 before the insert.
    if (2 * (list_.size() + 1) > table_.size()) rebuild(2 * table_.size());
    // The name joins list_ only after the table accepts it, so a repeated name is never listed.
    if (!insert_hashed(name)) return false;
    list_.push_back(name);
    return true;
}

AttributeReader::AttributeReader(std::string_view area, AttributeNames& names)
    : area_(area), names_(&names) {
    names_->clear();
}

// The returned message describes what stands at pos; pos_ is then moved to the next white space
// outside quotes, so a quoted value is skipped as a whole even when it contains spaces, and an
// unclosed quote skips to the end of the area.
std::string AttributeReader::fail_at(std::string what, std::size_t pos) {
    what += ", found ";
    what += describe_found(area_, pos, "the end of the tag");
    // Skip the rest of the faulty token so that reading can go on.
    while (pos < area_.size() && !is_xml_space(area_[pos])) {
        const char c = area_[pos];
        if (c == '"' || c == '\'') {
            const std::size_t close = area_.find(c, pos + 1);
            pos = close == std::string_view::npos ? area_.size() : close + 1;
        } else {
            ++pos;
        }
    }
    pos_ = pos;
    return what;
}

std::expected<std::optional<Attribute>, std::string> AttributeReader::next() {
    std::size_t p = pos_;
    while (p < area_.size() && is_xml_space(area_[p])) ++p;
    // An empty optional, not an error, marks the end of the attributes.
    if (p >= area_.size()) {
        pos_ = p;
        return std::optional<Attribute>{};
    }
    const std::size_t name_begin = p;
    const std::size_t name_end = scan_name(area_, p);
    if (name_end == name_begin) return std::unexpected(fail_at("expected an attribute name", p));
    const std::string_view name = area_.substr(name_begin, name_end - name_begin);
    p = name_end;
    while (p < area_.size() && is_xml_space(area_[p])) ++p;
    if (p >= area_.size() || area_[p] != '=') {
        return std::unexpected(fail_at("expected '=' after the attribute name " + quote_name(name), p));
    }
    ++p;
    while (p < area_.size() && is_xml_space(area_[p])) ++p;
    if (p >= area_.size() || (area_[p] != '"' && area_[p] != '\'')) {
        return std::unexpected(
            fail_at("expected a quoted value for the attribute " + quote_name(name), p));
    }
    const char quote = area_[p];
    const std::size_t close = area_.find(quote, p + 1);
    // With no closing quote the rest of the area is the value, so pos_ goes to the end and the
    // next call reports the end.
    if (close == std::string_view::npos) {
        pos_ = area_.size();
        return std::unexpected("expected the closing quote of the value of the attribute " + quote_name(name) +
                               ", found the end of the tag");
    }
    const std::string_view raw = area_.substr(p + 1, close - p - 1);
    p = close + 1;
    // A value must be followed by white space or the end of the tag: in a="1"b="2" the second
    // attribute is reported and skipped.
    if (p < area_.size() && !is_xml_space(area_[p])) {
        return std::unexpected(fail_at(
            "expected white space after the value of the attribute " + quote_name(name), p));
    }
    // pos_ moves past a repeated attribute before its name is checked, so that attribute is
    // dropped and reading goes on after it.
    pos_ = p;
    if (!names_->insert(name)) {
        return std::unexpected("expected each attribute name once in a tag, found " + quote_name(name) +
                               " again");
    }
    return std::optional<Attribute>{Attribute{name, raw}};
}

// Text between references is copied unchanged; on a fault, what was decoded before the faulty
// reference stays appended to out.
std::expected<void, std::string> append_unescaped(std::string_view raw, std::string& out) {
    std::size_t pos = 0;
    while (pos < raw.size()) {
        const std::size_t amp = raw.find('&', pos);
        if (amp == std::string_view::npos) {
            out.append(raw.substr(pos));
            return {};
        }
        out.append(raw.substr(pos, amp - pos));
        const std::size_t semi = raw.find(';', amp + 1);
        if (semi == std::string_view::npos) {
            return std::unexpected("expected ';' to end the reference " + quote_name(raw.substr(amp)) +
                                   ", found the end of the value");
        }
        const std::string_view name = raw.substr(amp + 1, semi - amp - 1);
        // A name starting with '#' is a character reference; any other name must be one of the
        // predefined entities.
        if (!name.empty() && name[0] == '#') {
            const std::optional<char32_t> c = parse_character_reference(name);
            if (!c) {
                return std::unexpected("expected a character reference to a Unicode scalar value, found " +
                                       quote_name(raw.substr(amp, semi + 1 - amp)));
            }
            append_utf8(out, *c);
        } else if (const std::optional<std::string_view> rep = predefined_entity(name)) {
            out.append(*rep);
        } else {
            return std::unexpected("expected a reference to amp, lt, gt, quot or apos, found " +
                                   quote_name(raw.substr(amp, semi + 1 - amp)));
        }
        pos = semi + 1;
    }
    return {};
}

// Unescapes into a new string; on a fault no partial value is returned.
std::expected<std::string, std::string> unescape_attribute_value(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    if (auto r = append_unescaped(raw, out); !r) return std::unexpected(std::move(r.error()));
    return out;
}

}  // namespace korvo::xml
