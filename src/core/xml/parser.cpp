/*
 * Pulls events one at a time from an in-memory document. next() looks at the byte after each '<'
 * and hands off to start_tag, end_tag, processing_instruction or bang; bang hands declarations to
 * declaration, and comments and CDATA to section. Events are views into the document, so the
 * document must outlive them. The shared state is pos_, the stack of open names, a pending end tag
 * for an empty-element tag, and the first error, which fail stores so every later next() repeats
 * it.
 */
#include "core/xml/parser.hpp"

#include <cstring>

#include "core/xml/describe.hpp"
#include "core/xml/names.hpp"

namespace korvo::xml {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

std::size_t find_from(std::string_view text, std::string_view what, std::size_t from) {
    return from > text.size() ? std::string_view::npos : text.find(what, from);
}

}  // namespace

Parser::Parser(std::string_view document) : doc_(document) {
    if (doc_.starts_with(kBom)) pos_ = kBom.size();
}

// Stores a copy of the error and returns another, so the caller can return it at once while next()
// keeps returning the stored one.
std::unexpected<ParseError> Parser::fail(std::string message, std::size_t offset) {
    failed_ = true;
    error_ = ParseError{std::move(message), offset};
    return std::unexpected(error_);
}

void Parser::no_name_after(std::string_view lead, std::string_view what, std::size_t at) {
    std::string message = "expected ";
    message.append(what).append(" after '").append(lead).append("', found ");
    (void)fail(message + describe_found(doc_, at), at);
}

inline std::optional<std::string_view> Parser::name_after(std::string_view lead, std::string_view what) {
    // Callers call this with pos_ still on the '<', so the name starts lead.size() bytes further
    // on.
    const std::size_t begin = pos_ + lead.size();
    const std::size_t end = scan_name(doc_, begin);
    // No name-start byte there, for example "< a>" or "</>": the error points at the byte right
    // after the lead.
    if (end == begin) [[unlikely]] {
        no_name_after(lead, what, begin);
        return std::nullopt;
    }
    return doc_.substr(begin, end - begin);
}

std::expected<Event, ParseError> Parser::section(EventKind kind, std::size_t content_begin, std::string_view close,
                                                 std::string_view what) {
    // The first occurrence of close ends the section, so a comment ends at its first "-->" and
    // nothing nests.
    const std::size_t at = find_from(doc_, close, content_begin);
    if (at == std::string_view::npos) {
        std::string message = "expected '";
        message.append(close).append("' to close ").append(what).append(", found the end of the input");
        return fail(std::move(message), doc_.size());
    }
    Event ev;
    ev.kind = kind;
    ev.content = doc_.substr(content_begin, at - content_begin);
    // Callers have not moved pos_ yet, so it still points at the '<' that opened the section.
    ev.begin = pos_;
    ev.end = at + close.size();
    pos_ = ev.end;
    return ev;
}

AttributeReader Parser::attributes() { return AttributeReader(attribute_area_, names_); }

std::expected<Event, ParseError> Parser::next() {
    if (failed_) return std::unexpected(error_);
    // Cleared first so attributes() is empty after any event but a start tag.
    attribute_area_ = {};
    // The end tag made up for <name/> is delivered before any further scanning; pos_ already
    // stands past the tag.
    if (pending_end_) {
        pending_end_ = false;
        return pending_;
    }
    const char* data = doc_.data();
    const std::size_t size = doc_.size();
    while (pos_ < size) {
        if (data[pos_] != '<') {
            const void* hit = std::memchr(data + pos_, '<', size - pos_);
            const std::size_t lt = hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - data) : size;
            std::size_t b = pos_;
            std::size_t e = lt;
            while (b < e && is_xml_space(data[b])) ++b;
            while (e > b && is_xml_space(data[e - 1])) --e;
            pos_ = lt;
            if (b == e) continue;  // white space only: not delivered
            Event ev;
            ev.kind = EventKind::Text;
            ev.content = doc_.substr(b, e - b);
            ev.begin = b;
            ev.end = e;
            return ev;
        }
        // A '<' at the very end is a start tag without a name.
        switch (pos_ + 1 < size ? data[pos_ + 1] : '\0') {
            case '/': return end_tag();
            case '?': return processing_instruction();
            case '!': return bang();
            default: return start_tag();
        }
    }
    // pos_ stays at the end, so every later call falls through to this default EndOfInput event
    // again.
    return Event{};
}

std::expected<Event, ParseError> Parser::start_tag() {
    const std::size_t begin = pos_;
    const auto scanned = name_after("<", "an element name");
    if (!scanned) return std::unexpected(error_);
    const std::string_view name = *scanned;
    const std::size_t name_begin = begin + 1;
    const std::size_t name_end = name_begin + name.size();
    const char* data = doc_.data();
    const std::size_t size = doc_.size();
    // The name must be followed by white space, '/', '>' or the end; "<a=1>" fails here at '='.
    if (name_end < size && !is_xml_space(data[name_end]) && data[name_end] != '/' &&
        data[name_end] != '>') {
        return fail("expected white space, '/>' or '>' after the element name " + quote_name(name) +
                        ", found " + describe_found(doc_, name_end),
                    name_end);
    }
    std::size_t p = name_end;
    // Jumps from quote to quote: a quoted value is skipped whole, so '>' or '<' inside it does not
    // end the tag, while an unquoted '<' is an error.
    for (;;) {
        while (p < size) {
            const char c = data[p];
            if (c == '>' || c == '"' || c == '\'' || c == '<') break;
            ++p;
        }
        if (p >= size) {
            return fail("expected '>' to close the start tag " + quote_name(name) +
                            ", found the end of the input",
                        size);
        }
        const char c = data[p];
        if (c == '>') break;
        if (c == '<') {
            return fail("expected '>' to close the start tag " + quote_name(name) + ", found '<'", p);
        }
        const void* close = std::memchr(data + p + 1, c, size - p - 1);
        if (close == nullptr) {
            return fail("expected the closing quote of an attribute value in the start tag " +
                            quote_name(name) + ", found the end of the input",
                        size);
        }
        p = static_cast<std::size_t>(static_cast<const char*>(close) - data) + 1;
    }
    const std::size_t gt = p;
    // Example <br/>: name_end 3, gt 4 and data[3] is '/', so the tag is empty, its content is "br"
    // and no attribute text remains.
    const bool empty = gt > name_end && data[gt - 1] == '/';
    const std::size_t content_end = empty ? gt - 1 : gt;
    Event ev;
    ev.kind = EventKind::StartTag;
    ev.name = name;
    ev.content = doc_.substr(name_begin, content_end - name_begin);
    ev.begin = begin;
    ev.end = gt + 1;
    ev.empty_element = empty;
    // Everything after the name up to '>' or the '/', which attributes() parses on request.
    attribute_area_ = doc_.substr(name_end, content_end - name_end);
    pos_ = gt + 1;
    // An empty element is closed at once, so its name never goes on the open stack; its
    // zero-length end tag sits at the start tag's end.
    if (empty) {
        pending_end_ = true;
        pending_ = Event{};
        pending_.kind = EventKind::EndTag;
        pending_.name = name;
        pending_.begin = ev.end;
        pending_.end = ev.end;
    } else {
        open_.push_back(name);
    }
    return ev;
}

std::expected<Event, ParseError> Parser::end_tag() {
    const std::size_t begin = pos_;
    const auto scanned = name_after("</", "an element name");
    if (!scanned) return std::unexpected(error_);
    const std::string_view name = *scanned;
    std::size_t p = begin + 2 + name.size();
    while (p < doc_.size() && is_xml_space(doc_[p])) ++p;
    if (p >= doc_.size() || doc_[p] != '>') {
        return fail("expected '>' to close the end tag " + quote_name(name) + ", found " +
                        describe_found(doc_, p),
                    p);
    }
    // An end tag with nothing open is an error, even though several top-level elements are
    // allowed.
    if (open_.empty()) {
        return fail("expected a start tag or the end of the input (no element is open), found the end tag " +
                        quote_name(name),
                    begin);
    }
    // Names must match the innermost open element byte for byte.
    if (open_.back() != name) {
        return fail("expected the end tag " + quote_name(open_.back()) + ", found the end tag " +
                        quote_name(name),
                    begin);
    }
    open_.pop_back();
    pos_ = p + 1;
    Event ev;
    ev.kind = EventKind::EndTag;
    ev.name = name;
    ev.begin = begin;
    ev.end = pos_;
    return ev;
}

std::expected<Event, ParseError> Parser::bang() {
    const std::size_t begin = pos_;
    const std::string_view rest = doc_.substr(begin);
    if (rest.starts_with("<!--")) return section(EventKind::Comment, begin + 4, "-->", "the comment");
    if (rest.starts_with("<![CDATA[")) return section(EventKind::CData, begin + 9, "]]>", "the CDATA section");
    // Only an ASCII letter after "<!" starts a declaration; anything else, "<!" at the end of the
    // input included, is an error.
    if (begin + 2 < doc_.size() && ((doc_[begin + 2] >= 'A' && doc_[begin + 2] <= 'Z') ||
                                    (doc_[begin + 2] >= 'a' && doc_[begin + 2] <= 'z'))) {
        return declaration();
    }
    return fail("expected '--', '[CDATA[' or a declaration name after '<!', found " +
                    describe_found(doc_, begin + 2),
                begin + 2);
}

// A declaration such as <!DOCTYPE ...> is skipped whole, its internal subset
// included: quoted literals, comments and processing instructions inside it
// may hold '>' and ']'.
std::expected<Event, ParseError> Parser::declaration() {
    const std::size_t begin = pos_;
    // bang() has seen a letter after "<!": the name is not empty.
    const std::string_view name = *name_after("<!", "a declaration name");
    std::size_t p = begin + 2 + name.size();
    const std::size_t content_begin = p;
    const std::size_t size = doc_.size();
    // Depth of '[' in the internal subset; '>' ends the declaration only at depth 0.
    std::size_t brackets = 0;
    auto unclosed = [&](std::string_view what) {
        return fail("expected " + std::string(what) + " to close the declaration " + quote_name(name) +
                        ", found the end of the input",
                    size);
    };
    while (true) {
        // Running out inside the subset asks for ']', otherwise for '>'.
        if (p >= size) return unclosed(brackets > 0 ? "']'" : "'>'");
        const char c = doc_[p];
        // A quoted literal is skipped to its matching quote, so '>' or brackets inside it count
        // for nothing.
        if (c == '"' || c == '\'') {
            const std::size_t close = doc_.find(c, p + 1);
            if (close == std::string_view::npos) return unclosed(c == '"' ? "'\"'" : "\"'\"");
            p = close + 1;
        } else if (c == '[') {
            ++brackets;
            ++p;
        } else if (c == ']') {
            if (brackets > 0) --brackets;
            ++p;
        } else if (c == '<' && brackets > 0 && doc_.substr(p).starts_with("<!--")) {
            const std::size_t close = find_from(doc_, "-->", p + 4);
            if (close == std::string_view::npos) return unclosed("'-->'");
            p = close + 3;
        } else if (c == '<' && brackets > 0 && doc_.substr(p).starts_with("<?")) {
            const std::size_t close = find_from(doc_, "?>", p + 2);
            if (close == std::string_view::npos) return unclosed("'?>'");
            p = close + 2;
        } else if (c == '>' && brackets == 0) {
            break;
        } else {
            ++p;
        }
    }
    Event ev;
    ev.kind = EventKind::Declaration;
    ev.name = name;
    // Content runs from just after the keyword to just before the final '>', the subset included.
    ev.content = doc_.substr(content_begin, p - content_begin);
    ev.begin = begin;
    ev.end = p + 1;
    pos_ = ev.end;
    return ev;
}

std::expected<Event, ParseError> Parser::processing_instruction() {
    const auto scanned = name_after("<?", "a processing-instruction target");
    if (!scanned) return std::unexpected(error_);
    const std::string_view name = *scanned;
    const std::size_t name_end = pos_ + 2 + name.size();
    // The target must be followed by white space, "?>" or the end; "<?a=b?>" fails at '='.
    if (name_end < doc_.size() && !is_xml_space(doc_[name_end]) &&
        !doc_.substr(name_end).starts_with("?>")) {
        return fail("expected white space or '?>' after the processing-instruction target " +
                        quote_name(name) + ", found " + describe_found(doc_, name_end),
                    name_end);
    }
    // Only the exact target "xml" makes an XML declaration; the content begins right after the
    // target, leading white space included.
    auto ev = section(name == "xml" ? EventKind::XmlDeclaration : EventKind::ProcessingInstruction, name_end, "?>",
                      "the processing instruction " + quote_name(name));
    if (ev) ev->name = name;
    return ev;
}

}  // namespace korvo::xml
