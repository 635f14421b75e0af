#pragma once
// A pull parser over an XML document held in memory. It hands out one event
// at a time as views into the document, keeps only the stack of open element
// names, and never expands anything: text keeps its references as written,
// the document type declaration is skipped whole, and attribute values are
// unescaped only when a caller asks (the five predefined entities and
// character references only).
//
// Leniencies: a document may end with elements still open, may hold several
// top-level elements and text outside them; comments are not checked for
// "--" inside; a byte-order mark at the very start is skipped.
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/xml/attributes.hpp"

namespace korvo::xml {

enum class EventKind : std::uint8_t {
    StartTag,
    EndTag,
    Text,
    CData,
    Comment,
    ProcessingInstruction,
    XmlDeclaration,
    Declaration,  // <!DOCTYPE ...> and any other <!NAME ...>
    EndOfInput,
};

struct Event {
    EventKind kind = EventKind::EndOfInput;
    // Start and end tag: the qualified name. Processing instruction and XML
    // declaration: the target. Declaration: its keyword (DOCTYPE).
    std::string_view name;
    // Start tag: everything between '<' and '>' as written, without the '/'
    // of an empty-element tag. Text: the character data trimmed of XML white
    // space, references unresolved. CDATA, comment, processing instruction,
    // declaration: the content between the delimiters.
    std::string_view content;
    // Offsets into the document: the first byte of the event and the byte
    // just past it (for text, of the trimmed data; for the end tag that
    // follows an empty-element tag, both are its start tag's end).
    std::size_t begin = 0;
    std::size_t end = 0;
    // A start tag written as <name/>; its end tag is the next event.
    bool empty_element = false;
};

struct ParseError {
    std::string message;  // what was expected and what was found
    std::size_t offset;   // where the parser stopped
};

class Parser {
public:
    explicit Parser(std::string_view document);

    // The next event; EndOfInput at the end, and again on every later call.
    // After an error every later call gives the same error.
    std::expected<Event, ParseError> next();

    // The attributes of the start tag delivered last (empty after any other
    // event). Each call starts again at the first attribute.
    AttributeReader attributes();

    std::string_view document() const { return doc_; }
    // Number of elements open.
    std::size_t depth() const { return open_.size(); }

private:
    // Records the error that every later call gives.
    std::unexpected<ParseError> fail(std::string message, std::size_t offset);
    // The name right after `lead` ("<", "</", "<?", "<!") at the current
    // position; none where there is none, the error (that `what` was
    // expected there) then recorded as `fail` records it.
    std::optional<std::string_view> name_after(std::string_view lead, std::string_view what);
    // name_after's failure, kept out of the scanning path that every tag takes.
    [[gnu::cold, gnu::noinline]] void no_name_after(std::string_view lead, std::string_view what, std::size_t at);
    // A section of `kind` whose content runs from `content_begin` to the
    // first `close`; a failure says that `close` was expected to close `what`.
    std::expected<Event, ParseError> section(EventKind kind, std::size_t content_begin, std::string_view close,
                                             std::string_view what);
    std::expected<Event, ParseError> start_tag();
    std::expected<Event, ParseError> end_tag();
    std::expected<Event, ParseError> bang();
    std::expected<Event, ParseError> declaration();
    std::expected<Event, ParseError> processing_instruction();

    std::string_view doc_;
    std::size_t pos_ = 0;
    std::vector<std::string_view> open_;
    bool pending_end_ = false;
    Event pending_;
    bool failed_ = false;
    ParseError error_;
    std::string_view attribute_area_;
    AttributeNames names_;
};

}  // namespace korvo::xml
