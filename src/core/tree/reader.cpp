#include "core/tree/reader.hpp"

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/properties/attribute_list.hpp"
#include "core/properties/attributes.hpp"
#include "core/properties/property_list.hpp"
#include "core/properties/validation.hpp"
#include "core/tree/element_attributes.hpp"
#include "core/tree/entity_references.hpp"
#include "core/tree/namespaces.hpp"
#include "core/xml/location.hpp"
#include "core/xml/parser.hpp"
#include "types/text.hpp"

namespace korvo {
namespace {

// The state of one reading.
struct FoTreeBuilder {
    // The formatting object that receives the next child and text run.
    std::optional<NodeId> current;
    // The instream-foreign-object whose foreign content is pending or being
    // captured.
    std::optional<NodeId> capture_node;
    FoTree tree;
    // The markup captured so far for capture_node.
    std::string capture_buffer;
    // 0 outside captured content, else the number of captured elements open.
    std::size_t capture_depth = 0;
    // Where the nodes being read keep their texts and lists: the tree's
    // storage when null.
    Arena* storage = nullptr;
};

// Ends a capture: the captured markup becomes the content of capture_node
// when that node is an instream-foreign-object, and is dropped otherwise.
void finish_foreign_object(FoTreeBuilder& builder) {
    if (!builder.capture_node) return;
    const NodeId node = *builder.capture_node;
    builder.capture_node.reset();
    std::string captured = std::move(builder.capture_buffer);
    builder.capture_buffer.clear();
    if (node >= builder.tree.nodes.size()) return;
    if (auto* fields = builder.tree.nodes[node].data.fields_as<InstreamForeignObjectFields>()) {
        Arena& storage = builder.storage != nullptr ? *builder.storage : builder.tree.storage;
        fields->content = storage.copy(captured);
    }
}

struct QualifiedName {
    std::string_view prefix;
    std::string_view local;
};

QualifiedName split_name(std::string_view name) {
    const std::size_t colon = name.find(':');
    if (colon == std::string_view::npos) return {{}, name};
    return {name.substr(0, colon), name.substr(colon + 1)};
}

class Reader {
public:
    Reader(std::string_view document, TopLevelSink* sink) : doc_(document), parser_(document), sink_(sink) {
        // A tree takes about twice its document's size: a large document's
        // tree starts in a large block (bulk memory, huge pages) rather than
        // growing through many small ones. A tree read child by child keeps
        // only the ids, the root's children and their lists there.
        constexpr std::size_t kSmallest = std::size_t{64} << 10;
        b_.tree = FoTree(std::max(kSmallest, sink != nullptr ? document.size() / 8 : document.size()));
        b_.tree.page_masters = std::make_unique<PageMasterIndex>();
    }

    Result<FoTree> run() {
        for (;;) {
            auto event = parser_.next();
            if (!event) {
                return fail(ConversionError{err::XmlParseAt{"XML parsing error: " + event.error().message,
                                                            xml::locate(doc_, event.error().offset)}});
            }
            if (event->kind == xml::EventKind::EndOfInput) break;
            Result<void> step = b_.capture_depth > 0 ? captured(*event) : reading(*event);
            if (!step) return fail(std::move(step.error()));
        }
        return std::move(b_.tree);
    }

private:
    // A child of the root that may still be released: its nodes (from
    // `node` to before `end`), its previous sibling when it was read, and
    // its storage.
    struct InFlight {
        NodeId node;
        NodeId end;
        OptionalNodeId previous;
        Arena* storage;
    };

    // The open elements, innermost last, in step with the parser's stack.
    struct Open {
        bool formatting_object;
    };

    Result<void> reading(const xml::Event& ev) {
        switch (ev.kind) {
            case xml::EventKind::StartTag: return start_tag(ev);
            case xml::EventKind::EndTag: end_tag(); return {};
            case xml::EventKind::Text: return text(ev);
            case xml::EventKind::CData:
                if (!ev.content.empty()) append_text(b_.tree, b_.current, ev.content, storage());
                return {};
            default: return {};
        }
    }

    Result<void> captured(const xml::Event& ev) {
        switch (ev.kind) {
            case xml::EventKind::StartTag:
                scopes_.begin_element();
                scan_attributes();
                open_.push_back(Open{false});
                capture_start_tag(ev);
                ++b_.capture_depth;
                return {};
            case xml::EventKind::EndTag:
                --b_.capture_depth;
                b_.capture_buffer.append("</").append(ev.name) += '>';
                open_.pop_back();
                scopes_.end_element();
                return {};
            case xml::EventKind::Text: {
                // A faulty reference drops the text; the reading goes on.
                scratch_.clear();
                if (append_expanded_references(entities_, ev.content, scratch_)) b_.capture_buffer.append(scratch_);
                return {};
            }
            default: return {};
        }
    }

    void capture_start_tag(const xml::Event& ev) {
        b_.capture_buffer += '<';
        b_.capture_buffer.append(ev.content) += '>';
    }

    Result<void> start_tag(const xml::Event& ev) {
        scopes_.begin_element();
        scan_attributes();
        const QualifiedName qname = split_name(ev.name);
        if (!scopes_.is_formatting_object_prefix(qname.prefix)) {
            open_.push_back(Open{false});
            if (b_.capture_node) {
                capture_start_tag(ev);
                b_.capture_depth = 1;
            }
            return {};
        }
        open_.push_back(Open{true});

        Arena& storage = b_.storage != nullptr ? *b_.storage : b_.tree.storage;
        Enclosing& enclosing = lists_.empty() ? top_level_ : lists_.back();
        // The list lives in the tree's storage whether or not the node keeps
        // it; a list left unused serves the next element.
        const bool room_in_tree_storage = spare_ != nullptr ? spare_in_tree_storage_ : b_.storage == nullptr;
        void* room = spare_ != nullptr ? std::exchange(spare_, nullptr)
                                       : storage.allocate(sizeof(PropertyList), alignof(PropertyList));
        PropertyList* list = ::new (room) PropertyList(storage, enclosing.list);

        if (Result<void> r = unescape_attributes(ev); !r) return r;

        const std::string_view* id = attributes_.find("id");

        build_property_list(*list, attributes_);
        if (Result<void> r = validate_properties(*list); !r) return r;
        if (list->specified_values().empty()) {
            // Lists that specify nothing answer alike under one parent: the
            // elements share one.
            if (enclosing.empty_child != nullptr) {
                spare_ = list;
                spare_in_tree_storage_ = room_in_tree_storage;
                list = enclosing.empty_child;
            } else {
                list->seal();
                enclosing.empty_child = list;
            }
        } else {
            list->seal();
        }

        if (qname.local == "root") {
            for (const Attribute& a : attributes_) {
                if (a.name == "xml:lang" || a.name == "xml-lang") {
                    b_.tree.language = std::string(a.value);
                    break;
                }
            }
        }

        Result<FoNodeData> data = build_fo_node(qname.local, attributes_, list, storage);
        if (!data) return fail(std::move(data.error()));
        const PropertyList* own_list = data->properties.get();
        if (own_list == nullptr && list != enclosing.empty_child) {
            spare_ = list;
            spare_in_tree_storage_ = room_in_tree_storage;
        }
        const bool capture = data->kind == ElementKind::InstreamForeignObject;

        FoNode node;
        if (id) node.id = OptionalText(storage, *id);
        node.data = *data;
        const NodeId nid = add_node(b_.tree, node);
        if (id) {
            if (Result<void> r = register_unique_id(b_.tree, *id, nid); !r) return r;
        }
        const bool root_child = sink_ != nullptr && b_.current == NodeId{0} && reading_root();
        if (b_.current) {
            if (auto r = append_child(b_.tree, *b_.current, nid); !r) return fail_other(std::move(r.error()));
        }
        if (root_child) begin_root_child(nid, data->kind);
        if (data->kind == ElementKind::SimplePageMaster) index_page_master(nid);
        if (capture) {
            b_.capture_node = nid;
            b_.capture_buffer.clear();
            b_.capture_depth = 0;
        }
        b_.current = nid;
        // Children link to this element's list, or to the enclosing one.
        lists_.push_back(own_list != nullptr ? Enclosing{own_list, nullptr} : Enclosing{enclosing.list, nullptr});
        return {};
    }

    // One pass over the attributes of a start tag: binds its namespace
    // declarations and keeps every other attribute, its value as written,
    // for a formatting object. The first attribute that cannot be read is
    // remembered; reading goes on after it.
    void scan_attributes() {
        attributes_.items.clear();
        declarations_.clear();
        unreadable_.reset();
        xml::AttributeReader reader = parser_.attributes();
        for (;;) {
            auto attribute = reader.next();
            if (!attribute) {
                if (!unreadable_) unreadable_ = Unreadable{std::move(attribute.error()), attributes_.items.size()};
                continue;
            }
            if (!*attribute) break;
            const std::string_view name = (*attribute)->name;
            if (name.starts_with("xmlns")) {
                declarations_.push_back(**attribute);
            } else {
                attributes_.items.push_back(Attribute{name, (*attribute)->raw_value});
            }
        }
        collect_namespace_declarations(declarations_, scopes_, scratch_);
    }

    // The attribute list of a formatting object: its values unescaped, or
    // the error of the first attribute that cannot be read or unescaped.
    // Values without references stay views into the document; the others
    // are unescaped into one buffer, viewed once all are done.
    Result<void> unescape_attributes(const xml::Event& ev) {
        unescaped_.clear();
        escaped_.clear();
        // Attributes after an unreadable one do not count.
        const std::size_t readable = unreadable_ ? unreadable_->kept_before : attributes_.items.size();
        for (std::size_t i = 0; i < readable; ++i) {
            const std::string_view raw = attributes_.items[i].value;
            if (raw.find('&') == std::string_view::npos) continue;
            const std::size_t from = unescaped_.size();
            if (auto r = xml::append_unescaped(raw, unescaped_); !r) {
                return located("Attribute value decode error: ", r.error(), ev.end);
            }
            escaped_.push_back(Escaped{i, from, unescaped_.size() - from});
        }
        if (unreadable_) return located("Attribute parsing error: ", unreadable_->message, ev.end);
        for (const Escaped& e : escaped_) {
            attributes_.items[e.index].value = std::string_view(unescaped_).substr(e.from, e.size);
        }
        return {};
    }

    std::unexpected<ConversionError> located(std::string_view lead, std::string_view what, std::size_t offset) {
        std::string message(lead);
        message.append(what);
        return fail(ConversionError{err::XmlParseAt{std::move(message), xml::locate(doc_, offset)}});
    }

    void end_tag() {
        const bool formatting_object = !open_.empty() && open_.back().formatting_object;
        if (!open_.empty()) open_.pop_back();
        scopes_.end_element();
        if (!formatting_object) return;
        if (b_.capture_node) finish_foreign_object(b_);
        const std::optional<NodeId> closed = b_.current;
        if (b_.current && *b_.current < b_.tree.nodes.size()) {
            b_.current = b_.tree.nodes[*b_.current].parent;
        } else {
            b_.current.reset();
        }
        if (!lists_.empty()) lists_.pop_back();
        if (sink_ != nullptr && closed && *closed != 0 && b_.current == NodeId{0} && reading_root()) {
            end_root_child(*closed);
        }
    }

    // A simple-page-master of a layout-master-set under node 0: the first
    // of its name is the one page-sequences find.
    void index_page_master(NodeId node) {
        FoTree& tree = b_.tree;
        const OptionalNodeId set = tree.nodes[node].parent;
        if (!set || tree.nodes[*set].data.kind != ElementKind::LayoutMasterSet) return;
        if (tree.nodes[*set].parent != NodeId{0}) return;
        const auto* fields = tree.nodes[node].data.fields_as<MasterNameFields>();
        if (fields == nullptr || tree.page_masters->contains(fields->master_name)) return;
        tree.page_masters->emplace(tree.storage.copy(fields->master_name), node);
    }

    // Reading element by element: whether node 0 is an fo:root.
    bool reading_root() const {
        return !b_.tree.nodes.empty() && b_.tree.nodes[0].data.kind == ElementKind::Root;
    }

    void begin_root_child(NodeId node, ElementKind kind) {
        if (!releasing_ || !sink_->may_release(kind)) {
            last_kept_ = node;
            return;
        }
        Arena* storage = nullptr;
        if (!free_storage_.empty()) {
            storage = free_storage_.back();
            free_storage_.pop_back();
        } else {
            b_.tree.element_storage.push_back(std::make_unique<Arena>(std::size_t{64} << 10));
            storage = b_.tree.element_storage.back().get();
        }
        in_flight_.push_back(InFlight{node, node + 1, last_kept_, storage});
        b_.storage = storage;
    }

    void end_root_child(NodeId node) {
        if (!in_flight_.empty() && in_flight_.back().node == node) {
            in_flight_.back().end = b_.tree.nodes.size();
            b_.storage = nullptr;
            // A list left unused in the child's storage goes with it.
            if (!spare_in_tree_storage_) spare_ = nullptr;
        }
        switch (sink_->element_read(b_.tree, node)) {
            case TopLevelSink::Next::Keep: break;
            case TopLevelSink::Next::Release:
                for (const InFlight& child : in_flight_) release(child);
                in_flight_.clear();
                break;
            case TopLevelSink::Next::StopReleasing: releasing_ = false; break;
        }
    }

    // Unlinks a child of the root whose elements are all read, and gives its
    // nodes and storage to what is read next. The children read before it
    // are released or kept; its previous sibling is the last one kept.
    void release(const InFlight& child) {
        FoTree& tree = b_.tree;
        FoNode& root = tree.nodes[0];
        const OptionalNodeId after = tree.nodes[child.node].next_sibling;
        if (child.previous) {
            tree.nodes[*child.previous].next_sibling = after;
        } else {
            root.first_child = after;
        }
        if (root.last_child == child.node) root.last_child = child.previous;
        tree.nodes.recycle(child.node, child.end);
        child.storage->reuse();
        free_storage_.push_back(child.storage);
    }

    Result<void> text(const xml::Event& ev) {
        std::string_view run = ev.content;
        if (run.find('&') != std::string_view::npos) {
            scratch_.clear();
            if (auto r = append_expanded_references(entities_, run, scratch_); !r) {
                return fail(ConversionError{err::EntityResolution{std::move(r.error()), xml::locate(doc_, ev.end)}});
            }
            run = scratch_;
        }
        run = trim_white_space(run);
        if (!run.empty()) append_text(b_.tree, b_.current, run, storage());
        return {};
    }

    Arena& storage() { return b_.storage != nullptr ? *b_.storage : b_.tree.storage; }

    std::string_view doc_;
    xml::Parser parser_;
    FoTreeBuilder b_;
    // Reading element by element: the sink, the children of the root read
    // or being read that may still be released (in document order), the
    // last child kept, and storage free for use.
    TopLevelSink* sink_ = nullptr;
    std::vector<InFlight> in_flight_;
    OptionalNodeId last_kept_;
    std::vector<Arena*> free_storage_;
    bool releasing_ = true;
    NamespaceScopes scopes_;
    const EntityMap entities_ = EntityMap::predefined();
    std::vector<Open> open_;
    // For each open formatting object, the list that its children link to
    // (its own, or the nearest enclosing one), and the list that its
    // children who specify nothing share, once there is one.
    struct Enclosing {
        const PropertyList* list;
        PropertyList* empty_child;
    };
    std::vector<Enclosing> lists_;
    Enclosing top_level_{nullptr, nullptr};
    // A list made in the tree's storage and left unused.
    void* spare_ = nullptr;
    bool spare_in_tree_storage_ = true;
    // The attributes of the start tag at hand: the namespace declarations,
    // the others, and the first that could not be read (with the number of
    // others read before it).
    std::vector<xml::Attribute> declarations_;
    AttributeList attributes_;
    struct Unreadable {
        std::string message;
        std::size_t kept_before;
    };
    std::optional<Unreadable> unreadable_;
    // Attribute values with references, unescaped, and where each one is.
    struct Escaped {
        std::size_t index;
        std::size_t from;
        std::size_t size;
    };
    std::string unescaped_;
    std::vector<Escaped> escaped_;
    std::string scratch_;
};

}  // namespace

Result<FoTree> parse_fo_document(std::string_view document) {
    // The reader is large (parser state, buffers); keep it off the stack.
    auto reader = std::make_unique<Reader>(document, nullptr);
    return reader->run();
}

Result<FoTree> parse_fo_document(std::string_view document, TopLevelSink& sink) {
    auto reader = std::make_unique<Reader>(document, &sink);
    return reader->run();
}

}  // namespace korvo
