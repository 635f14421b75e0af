/*
 * Holds the catalogue of properties and answers lookups by name and by id: name, debug name,
 * whether the property is inherited, and its initial value. kEntries is indexed by id minus one,
 * and static_asserts check it while compiling: that debug names follow from names, that string
 * payloads are in range, that names are unique, and the initial value of table-layout. Name
 * lookups go through kNameTable, an open-addressing table built while compiling from the same hash
 * that lookups use. kByName is used only for the uniqueness check and the longest name length.
 * Initial values are stored as a kind and a payload and turned into a new PropertyValue on each
 * call.
 */
#include "core/properties/property_id.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

namespace korvo {
namespace {

// Selects how initial_value reads the payload of an entry; Auto and None ignore it.
enum class InitialKind : std::uint8_t { Auto, None, Length, Color, Integer, Enum, String };

// The payload is millipoints, an integer, a keyword code, 0xRRGGBBAA or an
// index into kInitialStrings, by kind.
struct Initial {
    // A 32-bit payload holds a whole color, four 8-bit channels.
    InitialKind kind;
    std::uint32_t payload = 0;
};

// One catalogue row. name is the spelling that property_id_from_name matches, and inherited is
// what is_inherited reports.
struct Entry {
    std::string_view name;
    std::string_view debug_name;
    bool inherited;
    Initial initial;
};

// A String entry names its initial text by its index here; catalogue_consistent rejects an index
// past the end, so adding a text means appending it and using its position as the payload.
constexpr std::string_view kInitialStrings[] = {"", "serif", "1", "-"};

// Indexed by id - 1.
constexpr Entry kEntries[kPropertyCount] = {
    {"absolute-position", "AbsolutePosition", false, {InitialKind::Enum, 9}},
    {"active-state", "ActiveState", false, {InitialKind::Enum, 75}},
    {"alignment-adjust", "AlignmentAdjust", false, {InitialKind::Enum, 9}},
    {"alignment-baseline", "AlignmentBaseline", false, {InitialKind::Enum, 12}},
    {"auto-restore", "AutoRestore", false, {InitialKind::Enum, 48}},
    {"azimuth", "Azimuth", false, {InitialKind::Enum, 23}},
    {"background", "Background", false, {InitialKind::Auto, 0}},
    {"background-attachment", "BackgroundAttachment", false, {InitialKind::Enum, 119}},
    {"background-color", "BackgroundColor", false, {InitialKind::Color, 0x00000000}},
    {"background-image", "BackgroundImage", false, {InitialKind::None, 0}},
    {"background-position", "BackgroundPosition", false, {InitialKind::Auto, 0}},
    {"background-position-horizontal", "BackgroundPositionHorizontal", false, {InitialKind::Length, 0}},
    {"background-position-vertical", "BackgroundPositionVertical", false, {InitialKind::Length, 0}},
    {"background-repeat", "BackgroundRepeat", false, {InitialKind::Enum, 87}},
    {"baseline-shift", "BaselineShift", false, {InitialKind::Enum, 12}},
    {"blank-or-not-blank", "BlankOrNotBlank", false, {InitialKind::Enum, 8}},
    {"block-progression-dimension", "BlockProgressionDimension", false, {InitialKind::Auto, 0}},
    {"border", "Border", false, {InitialKind::Auto, 0}},
    {"border-after-color", "BorderAfterColor", false, {InitialKind::Color, 0x000000ff}},
    {"border-after-precedence", "BorderAfterPrecedence", false, {InitialKind::Enum, 86}},
    {"border-after-style", "BorderAfterStyle", false, {InitialKind::Enum, 86}},
    {"border-after-width", "BorderAfterWidth", false, {InitialKind::Length, 1000}},
    {"border-before-color", "BorderBeforeColor", false, {InitialKind::Color, 0x000000ff}},
    {"border-before-precedence", "BorderBeforePrecedence", false, {InitialKind::Enum, 86}},
    {"border-before-style", "BorderBeforeStyle", false, {InitialKind::Enum, 86}},
    {"border-before-width", "BorderBeforeWidth", false, {InitialKind::Length, 1000}},
    {"border-bottom", "BorderBottom", false, {InitialKind::Auto, 0}},
    {"border-bottom-color", "BorderBottomColor", false, {InitialKind::Color, 0x000000ff}},
    {"border-bottom-style", "BorderBottomStyle", false, {InitialKind::Enum, 86}},
    {"border-bottom-width", "BorderBottomWidth", false, {InitialKind::Length, 1000}},
    {"border-collapse", "BorderCollapse", false, {InitialKind::Enum, 120}},
    {"border-color", "BorderColor", false, {InitialKind::Auto, 0}},
    {"border-end-color", "BorderEndColor", false, {InitialKind::Color, 0x000000ff}},
    {"border-end-precedence", "BorderEndPrecedence", false, {InitialKind::Enum, 86}},
    {"border-end-style", "BorderEndStyle", false, {InitialKind::Enum, 86}},
    {"border-end-width", "BorderEndWidth", false, {InitialKind::Length, 1000}},
    {"border-left", "BorderLeft", false, {InitialKind::Auto, 0}},
    {"border-left-color", "BorderLeftColor", false, {InitialKind::Color, 0x000000ff}},
    {"border-left-style", "BorderLeftStyle", false, {InitialKind::Enum, 86}},
    {"border-left-width", "BorderLeftWidth", false, {InitialKind::Length, 1000}},
    {"border-right", "BorderRight", false, {InitialKind::Auto, 0}},
    {"border-right-color", "BorderRightColor", false, {InitialKind::Color, 0x000000ff}},
    {"border-right-style", "BorderRightStyle", false, {InitialKind::Enum, 86}},
    {"border-right-width", "BorderRightWidth", false, {InitialKind::Length, 1000}},
    {"border-separation", "BorderSeparation", false, {InitialKind::Length, 0}},
    {"border-spacing", "BorderSpacing", false, {InitialKind::Length, 0}},
    {"border-start-color", "BorderStartColor", false, {InitialKind::Color, 0x000000ff}},
    {"border-start-precedence", "BorderStartPrecedence", false, {InitialKind::Enum, 86}},
    {"border-start-style", "BorderStartStyle", false, {InitialKind::Enum, 86}},
    {"border-start-width", "BorderStartWidth", false, {InitialKind::Length, 1000}},
    {"border-style", "BorderStyle", false, {InitialKind::Auto, 0}},
    {"border-top", "BorderTop", false, {InitialKind::Auto, 0}},
    {"border-top-color", "BorderTopColor", false, {InitialKind::Color, 0x000000ff}},
    {"border-top-style", "BorderTopStyle", false, {InitialKind::Enum, 86}},
    {"border-top-width", "BorderTopWidth", false, {InitialKind::Length, 1000}},
    {"border-width", "BorderWidth", false, {InitialKind::Auto, 0}},
    {"bottom", "Bottom", false, {InitialKind::Auto, 0}},
    {"break-after", "BreakAfter", false, {InitialKind::Enum, 9}},
    {"break-before", "BreakBefore", false, {InitialKind::Enum, 9}},
    {"caption-side", "CaptionSide", false, {InitialKind::Enum, 13}},
    {"case-name", "CaseName", false, {InitialKind::String, 0}},
    {"case-title", "CaseTitle", false, {InitialKind::String, 0}},
    {"change-bar-class", "ChangeBarClass", false, {InitialKind::String, 0}},
    {"change-bar-color", "ChangeBarColor", false, {InitialKind::Color, 0x000000ff}},
    {"change-bar-offset", "ChangeBarOffset", false, {InitialKind::Length, 6000}},
    {"change-bar-placement", "ChangeBarPlacement", false, {InitialKind::Enum, 126}},
    {"change-bar-style", "ChangeBarStyle", false, {InitialKind::Enum, 123}},
    {"change-bar-width", "ChangeBarWidth", false, {InitialKind::Length, 1000}},
    {"character", "Character", false, {InitialKind::String, 0}},
    {"clear", "Clear", false, {InitialKind::Enum, 86}},
    {"clip", "Clip", false, {InitialKind::Auto, 0}},
    {"color", "Color", true, {InitialKind::Color, 0x000000ff}},
    {"color-profile-name", "ColorProfileName", false, {InitialKind::String, 0}},
    {"column-count", "ColumnCount", false, {InitialKind::Integer, 1}},
    {"column-gap", "ColumnGap", false, {InitialKind::Length, 12000}},
    {"column-number", "ColumnNumber", false, {InitialKind::Auto, 0}},
    {"column-width", "ColumnWidth", false, {InitialKind::Auto, 0}},
    {"content-height", "ContentHeight", false, {InitialKind::Auto, 0}},
    {"content-type", "ContentType", false, {InitialKind::Enum, 9}},
    {"content-width", "ContentWidth", false, {InitialKind::Auto, 0}},
    {"country", "Country", false, {InitialKind::None, 0}},
    {"cue", "Cue", false, {InitialKind::Auto, 0}},
    {"cue-after", "CueAfter", false, {InitialKind::None, 0}},
    {"cue-before", "CueBefore", false, {InitialKind::None, 0}},
    {"destination-placement-offset", "DestinationPlacementOffset", false, {InitialKind::Length, 0}},
    {"direction", "Direction", true, {InitialKind::Enum, 75}},
    {"display-align", "DisplayAlign", false, {InitialKind::Enum, 9}},
    {"dominant-baseline", "DominantBaseline", false, {InitialKind::Enum, 9}},
    {"elevation", "Elevation", false, {InitialKind::Enum, 9}},
    {"empty-cells", "EmptyCells", false, {InitialKind::Enum, 121}},
    {"end-indent", "EndIndent", false, {InitialKind::Length, 0}},
    {"ends-row", "EndsRow", false, {InitialKind::Enum, 48}},
    {"extent", "Extent", false, {InitialKind::Length, 0}},
    {"external-destination", "ExternalDestination", false, {InitialKind::String, 0}},
    {"float", "Float", false, {InitialKind::Enum, 86}},
    {"flow-map-name", "FlowMapName", false, {InitialKind::String, 0}},
    {"flow-map-reference", "FlowMapReference", false, {InitialKind::String, 0}},
    {"flow-name", "FlowName", false, {InitialKind::String, 0}},
    {"flow-name-reference", "FlowNameReference", false, {InitialKind::String, 0}},
    {"font", "Font", false, {InitialKind::Auto, 0}},
    {"font-family", "FontFamily", true, {InitialKind::String, 1}},
    {"font-selection-strategy", "FontSelectionStrategy", false, {InitialKind::Enum, 9}},
    {"font-size", "FontSize", true, {InitialKind::Length, 12000}},
    {"font-size-adjust", "FontSizeAdjust", false, {InitialKind::None, 0}},
    {"font-stretch", "FontStretch", false, {InitialKind::Enum, 87}},
    {"font-style", "FontStyle", true, {InitialKind::Enum, 87}},
    {"font-variant", "FontVariant", false, {InitialKind::Enum, 87}},
    {"font-weight", "FontWeight", true, {InitialKind::Enum, 87}},
    {"force-page-count", "ForcePageCount", false, {InitialKind::Enum, 9}},
    {"format", "Format", false, {InitialKind::String, 2}},
    {"glyph-orientation-horizontal", "GlyphOrientationHorizontal", false, {InitialKind::Integer, 0}},
    {"glyph-orientation-vertical", "GlyphOrientationVertical", false, {InitialKind::Enum, 9}},
    {"grouping-separator", "GroupingSeparator", false, {InitialKind::String, 0}},
    {"grouping-size", "GroupingSize", false, {InitialKind::Integer, 0}},
    {"height", "Height", false, {InitialKind::Auto, 0}},
    {"hyphenate", "Hyphenate", false, {InitialKind::Enum, 48}},
    {"hyphenation-character", "HyphenationCharacter", false, {InitialKind::String, 3}},
    {"hyphenation-keep", "HyphenationKeep", false, {InitialKind::Enum, 9}},
    {"hyphenation-ladder-count", "HyphenationLadderCount", false, {InitialKind::Enum, 9}},
    {"hyphenation-push-character-count", "HyphenationPushCharacterCount", false, {InitialKind::Integer, 2}},
    {"hyphenation-remain-character-count", "HyphenationRemainCharacterCount", false, {InitialKind::Integer, 2}},
    {"id", "Id", false, {InitialKind::String, 0}},
    {"indicate-destination", "IndicateDestination", false, {InitialKind::Enum, 48}},
    {"index-class", "IndexClass", false, {InitialKind::String, 0}},
    {"index-key", "IndexKey", false, {InitialKind::String, 0}},
    {"initial-page-number", "InitialPageNumber", false, {InitialKind::Enum, 9}},
    {"inline-progression-dimension", "InlineProgressionDimension", false, {InitialKind::Auto, 0}},
    {"internal-destination", "InternalDestination", false, {InitialKind::String, 0}},
    {"intrinsic-scale-value", "IntrinsicScaleValue", false, {InitialKind::Integer, 100}},
    {"intrusion-displace", "IntrusionDisplace", false, {InitialKind::Enum, 86}},
    {"keep-together", "KeepTogether", false, {InitialKind::Enum, 9}},
    {"keep-with-next", "KeepWithNext", false, {InitialKind::Enum, 9}},
    {"keep-with-previous", "KeepWithPrevious", false, {InitialKind::Enum, 9}},
    {"language", "Language", false, {InitialKind::None, 0}},
    {"last-line-end-indent", "LastLineEndIndent", false, {InitialKind::Length, 0}},
    {"leader-alignment", "LeaderAlignment", false, {InitialKind::Enum, 86}},
    {"leader-length", "LeaderLength", false, {InitialKind::Length, 0}},
    {"leader-pattern", "LeaderPattern", false, {InitialKind::Enum, 124}},
    {"leader-pattern-width", "LeaderPatternWidth", false, {InitialKind::Enum, 9}},
    {"left", "Left", false, {InitialKind::Auto, 0}},
    {"letter-spacing", "LetterSpacing", true, {InitialKind::Enum, 87}},
    {"letter-value", "LetterValue", false, {InitialKind::Enum, 9}},
    {"linefeed-treatment", "LinefeedTreatment", false, {InitialKind::Enum, 60}},
    {"line-height", "LineHeight", true, {InitialKind::Enum, 87}},
    {"line-height-shift-adjustment", "LineHeightShiftAdjustment", false, {InitialKind::Enum, 30}},
    {"line-stacking-strategy", "LineStackingStrategy", false, {InitialKind::Enum, 75}},
    {"margin", "Margin", false, {InitialKind::Auto, 0}},
    {"margin-bottom", "MarginBottom", false, {InitialKind::Length, 0}},
    {"margin-left", "MarginLeft", false, {InitialKind::Length, 0}},
    {"margin-right", "MarginRight", false, {InitialKind::Length, 0}},
    {"margin-top", "MarginTop", false, {InitialKind::Length, 0}},
    {"marker-class-name", "MarkerClassName", false, {InitialKind::String, 0}},
    {"master-name", "MasterName", false, {InitialKind::String, 0}},
    {"master-reference", "MasterReference", false, {InitialKind::String, 0}},
    {"max-height", "MaxHeight", false, {InitialKind::None, 0}},
    {"maximum-repeats", "MaximumRepeats", false, {InitialKind::Enum, 9}},
    {"max-width", "MaxWidth", false, {InitialKind::None, 0}},
    {"merge-pages-across-index-key-references", "MergePagesAcrossIndexKeyReferences", false, {InitialKind::Enum, 80}},
    {"merge-ranges-across-index-key-references", "MergeRangesAcrossIndexKeyReferences", false, {InitialKind::Enum, 80}},
    {"merge-sequential-page-numbers", "MergeSequentialPageNumbers", false, {InitialKind::Enum, 80}},
    {"media-usage", "MediaUsage", false, {InitialKind::Enum, 9}},
    {"min-height", "MinHeight", false, {InitialKind::Length, 0}},
    {"min-width", "MinWidth", false, {InitialKind::Length, 0}},
    {"number-columns-repeated", "NumberColumnsRepeated", false, {InitialKind::Integer, 1}},
    {"number-columns-spanned", "NumberColumnsSpanned", false, {InitialKind::Integer, 1}},
    {"number-rows-spanned", "NumberRowsSpanned", false, {InitialKind::Integer, 1}},
    {"odd-or-even", "OddOrEven", false, {InitialKind::Enum, 8}},
    {"orphans", "Orphans", false, {InitialKind::Integer, 2}},
    {"overflow", "Overflow", false, {InitialKind::Enum, 136}},
    {"padding", "Padding", false, {InitialKind::Auto, 0}},
    {"padding-after", "PaddingAfter", false, {InitialKind::Length, 0}},
    {"padding-before", "PaddingBefore", false, {InitialKind::Length, 0}},
    {"padding-bottom", "PaddingBottom", false, {InitialKind::Length, 0}},
    {"padding-end", "PaddingEnd", false, {InitialKind::Length, 0}},
    {"padding-left", "PaddingLeft", false, {InitialKind::Length, 0}},
    {"padding-right", "PaddingRight", false, {InitialKind::Length, 0}},
    {"padding-start", "PaddingStart", false, {InitialKind::Length, 0}},
    {"padding-top", "PaddingTop", false, {InitialKind::Length, 0}},
    {"page-break-after", "PageBreakAfter", false, {InitialKind::Enum, 9}},
    {"page-break-before", "PageBreakBefore", false, {InitialKind::Enum, 9}},
    {"page-break-inside", "PageBreakInside", false, {InitialKind::Enum, 9}},
    {"page-citation-strategy", "PageCitationStrategy", false, {InitialKind::Enum, 87}},
    {"page-height", "PageHeight", false, {InitialKind::Auto, 0}},
    {"page-number-treatment", "PageNumberTreatment", false, {InitialKind::Enum, 75}},
    {"page-position", "PagePosition", false, {InitialKind::Enum, 8}},
    {"page-width", "PageWidth", false, {InitialKind::Auto, 0}},
    {"pause", "Pause", false, {InitialKind::Auto, 0}},
    {"pause-after", "PauseAfter", false, {InitialKind::Length, 0}},
    {"pause-before", "PauseBefore", false, {InitialKind::Length, 0}},
    {"pitch", "Pitch", false, {InitialKind::Enum, 9}},
    {"pitch-range", "PitchRange", false, {InitialKind::Integer, 50}},
    {"play-during", "PlayDuring", false, {InitialKind::Enum, 9}},
    {"position", "Position", false, {InitialKind::Enum, 127}},
    {"precedence", "Precedence", false, {InitialKind::Enum, 48}},
    {"provisional-distance-between-starts", "ProvisionalDistanceBetweenStarts", false, {InitialKind::Length, 24000}},
    {"provisional-label-separation", "ProvisionalLabelSeparation", false, {InitialKind::Length, 6000}},
    {"reference-orientation", "ReferenceOrientation", false, {InitialKind::Integer, 0}},
    {"ref-id", "RefId", false, {InitialKind::String, 0}},
    {"region-name", "RegionName", false, {InitialKind::String, 0}},
    {"region-name-reference", "RegionNameReference", false, {InitialKind::String, 0}},
    {"ref-index-key", "RefIndexKey", false, {InitialKind::String, 0}},
    {"relative-align", "RelativeAlign", false, {InitialKind::Enum, 13}},
    {"relative-position", "RelativePosition", false, {InitialKind::Enum, 127}},
    {"rendering-intent", "RenderingIntent", false, {InitialKind::Enum, 9}},
    {"retrieve-boundary", "RetrieveBoundary", false, {InitialKind::Enum, 97}},
    {"retrieve-boundary-within-table", "RetrieveBoundaryWithinTable", false, {InitialKind::Enum, 9}},
    {"retrieve-class-name", "RetrieveClassName", false, {InitialKind::String, 0}},
    {"retrieve-position", "RetrievePosition", false, {InitialKind::Enum, 54}},
    {"retrieve-position-within-table", "RetrievePositionWithinTable", false, {InitialKind::Enum, 50}},
    {"richness", "Richness", false, {InitialKind::Integer, 50}},
    {"right", "Right", false, {InitialKind::Auto, 0}},
    {"role", "Role", false, {InitialKind::String, 0}},
    {"rule-style", "RuleStyle", false, {InitialKind::Enum, 123}},
    {"rule-thickness", "RuleThickness", false, {InitialKind::Length, 1000}},
    {"scaling", "Scaling", false, {InitialKind::Enum, 134}},
    {"scaling-method", "ScalingMethod", false, {InitialKind::Enum, 9}},
    {"score-spaces", "ScoreSpaces", false, {InitialKind::Enum, 134}},
    {"script", "Script", false, {InitialKind::None, 0}},
    {"show-destination", "ShowDestination", false, {InitialKind::Enum, 111}},
    {"size", "Size", false, {InitialKind::Enum, 9}},
    {"source-document", "SourceDocument", false, {InitialKind::String, 0}},
    {"space-after", "SpaceAfter", false, {InitialKind::Length, 0}},
    {"space-before", "SpaceBefore", false, {InitialKind::Length, 0}},
    {"space-end", "SpaceEnd", false, {InitialKind::Length, 0}},
    {"space-start", "SpaceStart", false, {InitialKind::Length, 0}},
    {"span", "Span", false, {InitialKind::Enum, 86}},
    {"speak", "Speak", false, {InitialKind::Enum, 87}},
    {"speak-header", "SpeakHeader", false, {InitialKind::Enum, 9}},
    {"speak-numeral", "SpeakNumeral", false, {InitialKind::Enum, 9}},
    {"speak-punctuation", "SpeakPunctuation", false, {InitialKind::Enum, 86}},
    {"speech-rate", "SpeechRate", false, {InitialKind::Enum, 9}},
    {"src", "Src", false, {InitialKind::String, 0}},
    {"start-indent", "StartIndent", false, {InitialKind::Length, 0}},
    {"starting-state", "StartingState", false, {InitialKind::Enum, 121}},
    {"starts-row", "StartsRow", false, {InitialKind::Enum, 48}},
    {"stress", "Stress", false, {InitialKind::Integer, 50}},
    {"suppress-at-line-break", "SuppressAtLineBreak", false, {InitialKind::Enum, 9}},
    {"switch-to", "SwitchTo", false, {InitialKind::String, 0}},
    {"table-layout", "TableLayout", false, {InitialKind::Enum, 9}},
    {"table-omit-footer-at-break", "TableOmitFooterAtBreak", false, {InitialKind::Enum, 48}},
    {"table-omit-header-at-break", "TableOmitHeaderAtBreak", false, {InitialKind::Enum, 48}},
    {"target-presentation-context", "TargetPresentationContext", false, {InitialKind::Enum, 137}},
    {"target-processing-context", "TargetProcessingContext", false, {InitialKind::Enum, 35}},
    {"target-stylesheet", "TargetStylesheet", false, {InitialKind::Enum, 9}},
    {"text-align", "TextAlign", true, {InitialKind::Enum, 126}},
    {"text-align-last", "TextAlignLast", false, {InitialKind::Enum, 126}},
    {"text-altitude", "TextAltitude", false, {InitialKind::Enum, 9}},
    {"text-decoration", "TextDecoration", false, {InitialKind::None, 0}},
    {"text-depth", "TextDepth", false, {InitialKind::Enum, 9}},
    {"text-indent", "TextIndent", true, {InitialKind::Length, 0}},
    {"text-shadow", "TextShadow", false, {InitialKind::None, 0}},
    {"text-transform", "TextTransform", false, {InitialKind::Enum, 86}},
    {"top", "Top", false, {InitialKind::Auto, 0}},
    {"treat-as-word-space", "TreatAsWordSpace", false, {InitialKind::Enum, 9}},
    {"unicode-bidi", "UnicodeBidi", false, {InitialKind::Enum, 87}},
    {"vertical-align", "VerticalAlign", false, {InitialKind::Enum, 12}},
    {"visibility", "Visibility", true, {InitialKind::Enum, 136}},
    {"voice-family", "VoiceFamily", false, {InitialKind::String, 0}},
    {"volume", "Volume", false, {InitialKind::Enum, 9}},
    {"white-space", "WhiteSpace", true, {InitialKind::Enum, 87}},
    {"white-space-collapse", "WhiteSpaceCollapse", false, {InitialKind::Enum, 134}},
    {"white-space-treatment", "WhiteSpaceTreatment", false, {InitialKind::Enum, 63}},
    {"widows", "Widows", false, {InitialKind::Integer, 2}},
    {"width", "Width", false, {InitialKind::Auto, 0}},
    {"word-spacing", "WordSpacing", true, {InitialKind::Enum, 87}},
    {"wrap-option", "WrapOption", false, {InitialKind::Enum, 139}},
    {"writing-mode", "WritingMode", true, {InitialKind::Enum, 74}},
    {"xml-lang", "XmlLang", false, {InitialKind::String, 0}},
    {"z-index", "ZIndex", false, {InitialKind::Auto, 0}},
    {"x-widow-content-limit", "XWidowContentLimit", false, {InitialKind::Length, 0}},
    {"x-orphan-content-limit", "XOrphanContentLimit", false, {InitialKind::Length, 0}},
    {"x-disable-column-balancing", "XDisableColumnBalancing", false, {InitialKind::Enum, 48}},
    {"x-alt-text", "XAltText", false, {InitialKind::String, 0}},
    {"x-xml-base", "XXmlBase", false, {InitialKind::String, 0}},
    {"x-border-before-radius-start", "XBorderBeforeRadiusStart", false, {InitialKind::Length, 0}},
    {"x-border-before-radius-end", "XBorderBeforeRadiusEnd", false, {InitialKind::Length, 0}},
    {"x-border-after-radius-start", "XBorderAfterRadiusStart", false, {InitialKind::Length, 0}},
    {"x-border-after-radius-end", "XBorderAfterRadiusEnd", false, {InitialKind::Length, 0}},
    {"x-border-start-radius-before", "XBorderStartRadiusBefore", false, {InitialKind::Length, 0}},
    {"x-border-start-radius-after", "XBorderStartRadiusAfter", false, {InitialKind::Length, 0}},
    {"x-border-end-radius-before", "XBorderEndRadiusBefore", false, {InitialKind::Length, 0}},
    {"x-border-end-radius-after", "XBorderEndRadiusAfter", false, {InitialKind::Length, 0}},
    {"x-border-radius", "XBorderRadius", false, {InitialKind::Auto, 0}},
    {"x-border-before-start-radius", "XBorderBeforeStartRadius", false, {InitialKind::Length, 0}},
    {"x-border-before-end-radius", "XBorderBeforeEndRadius", false, {InitialKind::Length, 0}},
    {"x-border-after-start-radius", "XBorderAfterStartRadius", false, {InitialKind::Length, 0}},
    {"x-border-after-end-radius", "XBorderAfterEndRadius", false, {InitialKind::Length, 0}},
    {"x-number-conversion-features", "XNumberConversionFeatures", false, {InitialKind::String, 0}},
    {"x-header-column", "XHeaderColumn", false, {InitialKind::Enum, 48}},
    {"x-layer", "XLayer", false, {InitialKind::String, 0}},
    {"x-auto-toggle", "XAutoToggle", false, {InitialKind::Enum, 9}},
    {"x-background-image-width", "XBackgroundImageWidth", false, {InitialKind::Auto, 0}},
    {"x-background-image-height", "XBackgroundImageHeight", false, {InitialKind::Auto, 0}},
    {"x-abbreviation", "XAbbreviation", false, {InitialKind::String, 0}},
    // Not inherited and Auto, so an element without opacity leaves it unset.
    {"opacity", "Opacity", false, {InitialKind::Auto, 0}},
};

// The debug name follows from the name: every piece between "-" starts upper case.
constexpr bool debug_name_matches(const Entry& e) {
    // j walks the debug name alongside the name, and '-' characters are skipped without moving j.
    // For example, "font-size" produces F, o, n, t, then S, i, z, e, which matches "FontSize" with
    // j ending at 8, its size.
    std::size_t j = 0;
    bool start = true;
    for (char c : e.name) {
        if (c == '-') {
            start = true;
            continue;
        }
        // Only a lower-case letter at the start of a piece is upper-cased; any other character,
        // digits included, must appear unchanged.
        char want = start && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
        if (j >= e.debug_name.size() || e.debug_name[j] != want) return false;
        ++j;
        start = false;
    }
    // Without this check, a debug name with extra characters after a matching prefix would pass.
    return j == e.debug_name.size();
}

// Each row must pass both checks. Because the static_assert below evaluates this while compiling,
// a wrong debug name or a string index outside kInitialStrings stops the build rather than showing
// up at run time.
constexpr bool catalogue_consistent() {
    for (const Entry& e : kEntries) {
        if (!debug_name_matches(e)) return false;
        if (e.initial.kind == InitialKind::String && e.initial.payload >= std::size(kInitialStrings)) return false;
    }
    return true;
}
static_assert(catalogue_consistent());

// Table layout reads an unspecified table-layout as auto by its code.
constexpr Initial kTableLayoutInitial = kEntries[static_cast<std::uint16_t>(PropertyId::TableLayout) - 1].initial;
// Pins the initial value of table-layout to the keyword code of "auto", so that reordering the
// catalogue or the keyword codes breaks the build instead of table layout. keyword_code must
// therefore be usable in a constant expression.
static_assert(kTableLayoutInitial.kind == InitialKind::Enum && kTableLayoutInitial.payload == keyword_code("auto"));

// Shorter names come first and names of equal length compare by bytes; for example, "id" sorts
// before "top", and "top" before "font". This makes the last id in kByName one of the longest
// names.
constexpr bool name_less(std::string_view a, std::string_view b) {
    return a.size() != b.size() ? a.size() < b.size() : a < b;
}

// Ids ordered by name length, then by name bytes.
constexpr std::array<std::uint16_t, kPropertyCount> kByName = [] {
    // The ids are 1 to kPropertyCount, because 0 is reserved as the empty slot of kNameTable, and
    // they are sorted while compiling, which needs a constexpr std::sort.
    std::array<std::uint16_t, kPropertyCount> ids{};
    for (std::size_t i = 0; i < ids.size(); ++i) ids[i] = static_cast<std::uint16_t>(i + 1);
    std::sort(ids.begin(), ids.end(),
              [](std::uint16_t a, std::uint16_t b) { return name_less(kEntries[a - 1].name, kEntries[b - 1].name); });
    return ids;
}();

constexpr bool names_unique() {
    // name_less is a strict order, so it is false for an adjacent pair only when the two names are
    // equal. A duplicate name therefore fails the static_assert; without this check, the name
    // table would hold both and lookups would find only whichever was probed first.
    for (std::size_t i = 1; i < kByName.size(); ++i) {
        if (!name_less(kEntries[kByName[i - 1] - 1].name, kEntries[kByName[i] - 1].name)) return false;
    }
    return true;
}
static_assert(names_unique());

// The length of the last name in kByName, which is the longest. property_id_from_name rejects any
// longer text before hashing it.
constexpr std::size_t kMaxNameLength = kEntries[kByName.back() - 1].name.size();

// Names hashed into a table four times the catalogue's size: a lookup
// hashes the name once and compares it with the few names of its probe.
constexpr std::size_t kNameSlots = 1024;

// Each byte is xored into the state and the state is multiplied by a prime, wrapping at 32 bits.
// The table is built while compiling with this same function, so any change to it changes both
// sides together. Only the low 10 bits are used, which is why kNameSlots must stay a power of two
// for the mask to pick them.
constexpr std::uint32_t name_hash(std::string_view name) {
    std::uint32_t h = 2166136261U;
    for (char c : name) h = (h ^ static_cast<unsigned char>(c)) * 16777619U;
    return h;
}

// Builds the table with linear probing: a collision moves to the next slot, wrapping at the end. A
// zero slot is empty, which is why ids start at 1. The probe only ends at a free slot, so
// kPropertyCount must stay below kNameSlots, or the build would not terminate.
constexpr std::array<std::uint16_t, kNameSlots> kNameTable = [] {
    std::array<std::uint16_t, kNameSlots> table{};
    for (std::uint16_t id = 1; id <= kPropertyCount; ++id) {
        std::size_t i = name_hash(kEntries[id - 1].name) & (kNameSlots - 1);
        while (table[i] != 0) i = (i + 1) & (kNameSlots - 1);
        table[i] = id;
    }
    return table;
}();

// Null for any id that is_valid_property_id rejects, such as None. The callers below turn null
// into an empty name, false or auto.
const Entry* entry(PropertyId id) {
    return is_valid_property_id(id) ? &kEntries[static_cast<std::uint16_t>(id) - 1] : nullptr;
}

}  // namespace

// Probes from the name's hash slot in the same order the table was filled, comparing whole names,
// so a collision costs only a comparison. An unknown name ends at the first empty slot, which
// exists because the table has free slots.
PropertyId property_id_from_name(std::string_view name) {
    // This also keeps long unknown texts from being hashed byte by byte.
    if (name.size() > kMaxNameLength) return PropertyId::None;
    for (std::size_t i = name_hash(name) & (kNameSlots - 1);; i = (i + 1) & (kNameSlots - 1)) {
        const std::uint16_t id = kNameTable[i];
        if (id == 0) break;
        if (kEntries[id - 1].name == name) return static_cast<PropertyId>(id);
    }
    // The catalogue spells this property "xml-lang", so the prefixed attribute name as written is
    // mapped to it here; "xml-lang" itself also finds it through the table.
    if (name == "xml:lang") return PropertyId::XmlLang;
    return PropertyId::None;
}

// An empty view for an id outside the catalogue.
std::string_view property_name(PropertyId id) {
    const Entry* e = entry(id);
    return e ? e->name : std::string_view();
}

std::string_view property_debug_name(PropertyId id) {
    const Entry* e = entry(id);
    return e ? e->debug_name : std::string_view();
}

// An invalid id counts as not inherited.
bool is_inherited(PropertyId id) {
    const Entry* e = entry(id);
    return e && e->inherited;
}

// A fresh value is built on every call. An id outside the catalogue is given auto, the same as a
// property whose initial kind is Auto.
PropertyValue initial_value(PropertyId id) {
    const Entry* e = entry(id);
    if (!e) return PropertyValue::automatic();
    const std::uint32_t p = e->initial.payload;
    switch (e->initial.kind) {
        case InitialKind::Auto: return PropertyValue::automatic();
        case InitialKind::None: return PropertyValue::none();
        // The payload is millipoints, so a payload of 12000 gives 12 points.
        case InitialKind::Length: return PropertyValue::from_length(static_cast<Length>(p));
        case InitialKind::Color:
            // The payload is read as 0xRRGGBBAA, highest byte first. For example, 0x11223344 gives
            // red 0x11, green 0x22, blue 0x33 and alpha 0x44.
            return PropertyValue::from_color(Color{static_cast<std::uint8_t>(p >> 24), static_cast<std::uint8_t>(p >> 16),
                                                   static_cast<std::uint8_t>(p >> 8), static_cast<std::uint8_t>(p)});
        // The payloads shown here are small non-negative numbers, so the cast keeps their value.
        case InitialKind::Integer: return PropertyValue::from_integer(static_cast<std::int32_t>(p));
        // The payload is a keyword code as the rest of the program numbers keywords; it is passed
        // on unchanged.
        case InitialKind::Enum: return PropertyValue::from_enum(static_cast<std::uint16_t>(p));
        // The text is copied into a new std::string on each call. For example, font-family with
        // payload 1 gives "serif".
        case InitialKind::String: return PropertyValue::from_string(std::string(kInitialStrings[p]));
    }
    // Reached only by a kind outside the enumerators; it keeps the function returning a value in
    // that case.
    return PropertyValue::automatic();
}

}  // namespace korvo
