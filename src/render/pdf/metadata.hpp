#pragma once
// No conversion asks for conformance: write_pdf writes these for a document with `conformance`, set by tests.
// PDF/A-1b and PDF/UA-1 identification: the XMP metadata stream, the sRGB
// output intent with its profile, and the structure-tree root.
#include <cstdint>
#include <string>

#include "render/pdf/model.hpp"
#include "types/version.hpp"

namespace korvo {

class PdfOutput;

inline constexpr const char* kXmpCreatorTool = "korvo " KORVO_VERSION;

// The XMP packet for the document's title and conformance (UTF-8; no line
// feed after the closing processing instruction).
std::string build_xmp_packet(const PdfDocument& document);

// Object `number`: the metadata stream holding `packet`.
void write_metadata_stream(PdfOutput& out, const std::string& packet, std::uint64_t number);

// Objects `number` (the output intent) and `number` + 1 (its ICC profile).
void write_output_intent(PdfOutput& out, std::uint64_t number);

// Object `number`: a structure-tree root without kids.
void write_struct_tree_root(PdfOutput& out, std::uint64_t number);

}  // namespace korvo
