#pragma once
// The kinds of formatting-object nodes and their element names.
#include <cstdint>
#include <optional>
#include <string_view>

namespace korvo {

// The codes are fixed; 48 is not used.
enum class ElementKind : std::uint8_t {
    Root = 0,
    LayoutMasterSet = 1,
    SimplePageMaster = 2,
    RepeatablePageMasterAlternatives = 3,
    ConditionalPageMasterReference = 4,
    RegionBody = 5,
    RegionBefore = 6,
    RegionAfter = 7,
    RegionStart = 8,
    RegionEnd = 9,
    PageSequence = 10,
    Flow = 11,
    StaticContent = 12,
    Block = 13,
    Inline = 14,
    ListBlock = 15,
    ListItem = 16,
    ListItemLabel = 17,
    ListItemBody = 18,
    Table = 19,
    TableColumn = 20,
    TableHeader = 21,
    TableFooter = 22,
    TableBody = 23,
    TableRow = 24,
    TableCell = 25,
    ExternalGraphic = 26,
    InstreamForeignObject = 27,
    BasicLink = 28,
    BookmarkTree = 29,
    Bookmark = 30,
    BookmarkTitle = 31,
    PageNumberCitation = 32,
    PageNumberCitationLast = 33,
    Leader = 34,
    Marker = 35,
    RetrieveMarker = 36,
    Footnote = 37,
    FootnoteBody = 38,
    Float = 39,
    PageNumber = 40,
    BlockContainer = 41,
    InlineContainer = 42,
    TableAndCaption = 43,
    TableCaption = 44,
    PageSequenceMaster = 45,
    Declarations = 46,
    ColorProfile = 47,
    MultiSwitch = 49,
    MultiCase = 50,
    MultiToggle = 51,
    MultiProperties = 52,
    MultiPropertySet = 53,
    Wrapper = 54,
    Character = 55,
    BidiOverride = 56,
    InitialPropertySet = 57,
    ChangeBarBegin = 58,
    ChangeBarEnd = 59,
    Text = 60,  // a text run; no element has this kind
};

// The element name ("page-sequence"); empty for Text.
std::string_view element_name(ElementKind kind);

// The kind of an element by its local name, compared exactly and
// case-sensitively; nothing for a name outside the 59 accepted ones.
std::optional<ElementKind> element_kind_from_name(std::string_view local_name);

// Whether the node keeps the element's property list (root, the page-master
// selection elements, declarations, color-profile and change-bar-end keep
// none).
bool keeps_property_list(ElementKind kind);

// Whether text runs directly inside an element of this kind are kept.
bool keeps_text(ElementKind kind);

}  // namespace korvo
