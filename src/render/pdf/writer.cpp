/*
 * Serialises a PdfDocument into one PDF file held in a string. plan_object_numbers first gives
 * every object a number, and the write functions then emit the objects in that numbered order
 * through a PdfOutput. The PdfOutput records each object's byte offset and is given the cipher
 * when the document is encrypted. Pages come either from the document or from a drawer callback
 * that fills them one at a time. Links are written after all pages, so their annotation numbers
 * follow every other object, and the cross-reference table and trailer, built from the recorded
 * offsets, close the file.
 */
#include "render/pdf/writer.hpp"

#include <optional>
#include <span>
#include <variant>

#include "core/memory/bulk_memory.hpp"
#include "render/appender.hpp"
#include "render/pdf/font_objects.hpp"
#include "render/pdf/metadata.hpp"
#include "render/pdf/outlines.hpp"
#include "render/pdf/output.hpp"
#include "render/pdf/encryption_dictionary.hpp"
#include "render/pdf/shading.hpp"
#include "render/pdf/syntax.hpp"
#include "types/number_format.hpp"

namespace korvo {
namespace {

const std::vector<ColorStop>& stops_of(const Gradient& g) {
    return std::visit([](const auto& v) -> const std::vector<ColorStop>& { return v.color_stops; },
                      g.value);
}

// Optional entries appear only when the plan gave their object a number, which write_pdf uses as
// the condition for writing that same object.
void write_catalog(PdfOutput& out, const PdfDocument& doc, const PdfObjectNumbers& n) {
    out.begin_object(PdfObjectNumbers::kCatalog);
    out.put("<<\n/Type /Catalog\n/Pages 2 0 R\n");
    if (n.outline_root != 0) out.put("/Outlines ").put_ref(n.outline_root).put("\n");
    if (n.metadata != 0) out.put("/Metadata ").put_ref(n.metadata).put("\n");
    if (n.output_intent != 0) out.put("/OutputIntents [").put_ref(n.output_intent).put("]\n");
    // A document with PDF/UA parts always gets a language, en-US when none is set, along with the
    // marked flag and the structure tree root. Otherwise Lang is written only when the document
    // has one.
    if (has_pdfua_parts(doc.conformance)) {
        out.put("/MarkInfo <<\n/Marked true\n>>\n");
        out.put("/Lang ").put_text_string(doc.language ? std::string_view(*doc.language) : "en-US").put("\n");
        out.put("/StructTreeRoot ").put_ref(n.struct_tree_root).put("\n");
        out.put("/ViewerPreferences <<\n/DisplayDocTitle true\n>>\n");
    } else if (doc.language) {
        out.put("/Lang ").put_text_string(*doc.language).put("\n");
    }
    out.put(">>\n");
    out.end_object();
}

void write_page_tree(PdfOutput& out, const PdfDocument& doc, const PdfObjectNumbers& n) {
    out.begin_object(PdfObjectNumbers::kPageTree);
    out.put("<<\n/Type /Pages\n/Kids [");
    // Kids lists each page object in page order, and Count gives the same number of pages.
    for (std::size_t i = 0; i < doc.pages.size(); ++i) out.put_ref(n.page(i)).put(" ");
    out.put("]\n/Count ").put_uint(doc.pages.size()).put("\n>>\n");
    out.end_object();
}

void write_helvetica(PdfOutput& out) {
    out.begin_object(PdfObjectNumbers::kHelvetica);
    out.put("<<\n/Type /Font\n/Subtype /Type1\n/BaseFont /Helvetica\n>>\n");
    out.end_object();
}

void write_image(PdfOutput& out, const ImageXObject& image, std::uint64_t number) {
    out.begin_object(number);
    out.put("<<\n/Type /XObject\n/Subtype /Image\n");
    out.put("/Width ").put_uint(image.width).put("\n");
    out.put("/Height ").put_uint(image.height).put("\n");
    out.put("/ColorSpace ").put_name(image.color_space).put("\n");
    out.put("/BitsPerComponent ").put_uint(image.bits_per_component).put("\n");
    out.put("/Filter ").put_name(image.filter).put("\n");
    out.put_stream(image.data);
    out.end_object();
}

void write_ext_gstate(PdfOutput& out, const ExtGState& state, std::uint64_t number) {
    out.begin_object(number);
    out.put("<<\n/Type /ExtGState\n");
    // ca sets the fill opacity and CA the stroke opacity, three decimals each.
    out.put("/ca ").put_fixed(state.fill_alpha, 3).put("\n");
    out.put("/CA ").put_fixed(state.stroke_alpha, 3).put("\n>>\n");
    out.end_object();
}

// One dictionary of the page resources: entry i is named prefix followed by
// first_name + i and refers to object(numbers, i); an entry whose object is
// 0 is left out, and so is a dictionary without entries.
struct ResourceGroup {
    std::string_view key;
    std::string_view prefix;
    std::size_t first_name;
    std::size_t count;
    std::uint64_t (*object)(const PdfObjectNumbers& numbers, std::size_t i);
};

// The resource dictionary is the same on every page.
std::string page_resources(const PdfDocument& doc, const PdfObjectNumbers& n) {
    // Font names start at F1 for the standard font, so embedded font k is named F(k + 2); images,
    // shadings and states count from 0. Names follow list positions, so a left-out entry leaves a
    // gap instead of renaming the entries after it.
    const ResourceGroup groups[] = {
        // "/F1" is the standard font, always there.
        {"/Font", "/F", 1, 1 + doc.fonts.size(),
         [](const PdfObjectNumbers& numbers, std::size_t i) {
             return i == 0 ? PdfObjectNumbers::kHelvetica : numbers.font_resource(i - 1);
         }},
        {"/XObject", "/Im", 0, doc.images.size(),
         [](const PdfObjectNumbers& numbers, std::size_t i) { return numbers.first_image + i; }},
        {"/Shading", "/Sh", 0, n.shading_functions.size(),
         [](const PdfObjectNumbers& numbers, std::size_t i) { return numbers.shading_dictionary(i); }},
        {"/ExtGState", "/GS", 0, doc.ext_gstates.size(),
         [](const PdfObjectNumbers& numbers, std::size_t i) { return numbers.first_gstate + i; }},
    };
    PdfOutput r;
    r.put("/Resources <<\n");
    for (const ResourceGroup& group : groups) {
        // open records whether the group's key has been written, so a group whose every entry is
        // left out prints nothing.
        bool open = false;
        for (std::size_t i = 0; i < group.count; ++i) {
            const std::uint64_t object = group.object(n, i);
            if (object == 0) continue;
            if (!open) r.put("  ").put(group.key).put(" <<\n");
            open = true;
            r.put("    ").put(group.prefix).put_uint(group.first_name + i).put(" ").put_ref(object).put("\n");
        }
        if (open) r.put("  >>\n");
    }
    r.put(">>\n");
    return std::move(r.buffer());
}

void write_page(PdfOutput& out, const PdfPage& page, std::uint64_t number,
                std::uint64_t first_link, std::string_view resources) {
    out.begin_object(number);
    out.put("<<\n/Type /Page\n/Parent 2 0 R\n/MediaBox [0 0 ");
    // Width and height are in millipoints; 595000 gives a MediaBox width of 595.
    out.put_float(static_cast<double>(page.width) / 1000.0).put(" ");
    out.put_float(static_cast<double>(page.height) / 1000.0).put("]\n");
    out.put(resources);
    // The page's content stream takes the number right after the page, since the plan reserves two
    // numbers per page.
    out.put("/Contents ").put_ref(number + 1).put("\n");
    if (!page.links.empty()) {
        out.put("/Annots [");
        // first_link is the running annotation number, so a page's links occupy consecutive
        // numbers in the order write_link later uses.
        for (std::size_t l = 0; l < page.links.size(); ++l) out.put_ref(first_link + l).put(" ");
        out.put("]\n");
    }
    out.put(">>\n");
    out.end_object();

    out.begin_object(number + 1);
    out.put("<<\n");
    out.put_stream(page.content);
    out.end_object();
}

void write_link(PdfOutput& out, const PdfLink& link, std::uint64_t number, std::uint64_t page) {
    out.begin_object(number);
    out.put("<<\n/Type /Annot\n/Subtype /Link\n/Rect [");
    for (std::size_t i = 0; i < 4; ++i) {
        if (i > 0) out.put(" ");
        out.put_fixed(link.rect[i], 2);
    }
    out.put("]\n/P ").put_ref(page).put("\n/Border [0 0 0]\n");
    // Internal targets jump to a named destination; external ones open through a URI action.
    if (const auto* internal = std::get_if<LinkTarget::Internal>(&link.target.value)) {
        out.put("/Dest ").put_text_string(internal->name).put("\n");
    } else {
        const auto& external = std::get<LinkTarget::External>(link.target.value);
        out.put("/A <<\n  /S /URI\n  /URI ").put_text_string(external.uri).put("\n>>\n");
    }
    out.put(">>\n");
    out.end_object();
}

void write_xref_and_trailer(PdfOutput& out, const PdfDocument& doc, const PdfObjectNumbers& n) {
    // Taken before anything is written, so startxref points at the xref keyword.
    const std::uint64_t xref_at = out.buffer().size();
    const auto& offsets = out.xref_offsets();
    std::string& b = out.buffer();
    b.reserve(b.size() + 20 * offsets.size() + 256);
    // Entry 0 heads the free list with generation 65535, as the file format requires.
    out.put("xref\n0 ").put_uint(offsets.size()).put("\n0000000000 65535 f \n");
    for (std::size_t k = 1; k < offsets.size(); ++k) {
        std::string digits;
        append_uint(digits, offsets[k]);
        // Each entry is exactly 20 bytes: a ten-digit zero-padded offset, generation 00000, n,
        // then a space and a newline. For example, offset 1234 gives "0000001234 00000 n ".
        if (digits.size() < 10) b.append(10 - digits.size(), '0');
        b += digits;
        b += " 00000 n \n";
    }
    // Size counts the free entry 0 too, so it is one more than the highest object number.
    out.put("trailer\n<<\n/Size ").put_uint(offsets.size()).put("\n/Root 1 0 R\n");
    if (n.encryption != 0) out.put("/Encrypt ").put_ref(n.encryption).put("\n");
    if (doc.file_id) {
        out.put("/ID [<");
        // Hex goes straight into b, the same buffer the surrounding out.put calls write to.
        append_hex_upper(b, *doc.file_id);
        out.put("> <");
        append_hex_upper(b, *doc.file_id);
        out.put(">]\n");
    }
    // The Info dictionary sits inside the trailer instead of being a numbered object, so it takes
    // no number in the plan.
    if (doc.title || doc.author || doc.subject || doc.creation_date) {
        out.put("/Info <<\n");
        if (doc.title) out.put("  /Title ").put_clear_string(*doc.title).put("\n");
        if (doc.author) out.put("  /Author ").put_clear_string(*doc.author).put("\n");
        if (doc.subject) out.put("  /Subject ").put_clear_string(*doc.subject).put("\n");
        if (doc.creation_date) out.put("  /CreationDate ").put_clear_string(*doc.creation_date).put("\n");
        out.put(">>\n");
    }
    out.put(">>\nstartxref\n").put_uint(xref_at).put("\n%%EOF\n");
}

}  // namespace

PdfObjectNumbers plan_object_numbers(const PdfDocument& doc) {
    PdfObjectNumbers n;
    // Numbering starts at 4, above the fixed objects that are written first. Each block then takes
    // its numbers in turn: outline root and items, encryption, metadata, two for the output
    // intent, the structure root, six per font, one per image, two per written shading, one per
    // state, two per page, and one per link. Example: with no outlines or conformance, one font,
    // two images, one state, and two pages with 1 and 2 links, the plan gives first_font 4,
    // first_image 10, first_gstate 12, first_page 13, first_annotation 17 and count 20.
    std::uint64_t next = 4;
    if (doc.outlines) {
        n.outline_root = 4;
        n.outline_items = count_outline_items(*doc.outlines);
        next = 5 + n.outline_items;
    }
    if (doc.encryption) n.encryption = next++;
    if (doc.conformance != PdfConformance::None) n.metadata = next++;
    if (has_pdfa_parts(doc.conformance)) {
        n.output_intent = next;
        next += 2;
    }
    if (has_pdfua_parts(doc.conformance)) n.struct_tree_root = next++;
    n.first_font = next;
    next += 6 * static_cast<std::uint64_t>(doc.fonts.size());
    n.first_image = next;
    next += doc.images.size();
    n.shading_functions.reserve(doc.shadings.size());
    for (const PdfShading& shading : doc.shadings) {
        // An unwritten shading keeps its slot with number 0, so shading_functions stays parallel
        // to doc.shadings.
        if (is_shading_written(shading)) {
            n.shading_functions.push_back(next);
            next += 2;
        } else {
            n.shading_functions.push_back(0);
        }
    }
    n.first_gstate = next;
    next += doc.ext_gstates.size();
    n.first_page = next;
    next += 2 * static_cast<std::uint64_t>(doc.pages.size());
    n.first_annotation = next;
    for (const PdfPage& page : doc.pages) next += page.links.size();
    // count is one past the highest number, planned from the document's own link lists.
    n.count = next;
    return n;
}

// With a null drawer, pages and links are taken from doc.pages as they stand.
Result<std::string> write_pdf(const PdfDocument& doc) { return write_pdf(doc, nullptr, 0); }

Result<std::string> write_pdf(const PdfDocument& doc, const PdfPageDrawer& draw, std::size_t expected_page_bytes) {
    std::optional<PdfCipher> cipher;
    // The cipher is created before any output, so a bad encryption setting fails with nothing
    // written.
    if (doc.encryption) {
        auto created = PdfCipher::create(*doc.encryption);
        if (!created) return fail(created.error());
        cipher.emplace(std::move(*created));
    }
    const PdfObjectNumbers n = plan_object_numbers(doc);

    PdfOutput out(cipher ? &*cipher : nullptr);
    std::size_t stream_bytes = 0;
    // Without a drawer this is the full size of all streams; with one, expected_page_bytes adds
    // the caller's estimate.
    for (const auto& page : doc.pages) stream_bytes += page.content.size();
    for (const auto& image : doc.images) stream_bytes += image.data.size();
    if (draw) {
        // Sized by an estimate: made present as it fills.
        reserve_output(out.buffer(), stream_bytes + expected_page_bytes + 1024 + 512 * n.count);
    } else {
        out.buffer().reserve(stream_bytes + 1024 + 512 * n.count);
        prepare_bulk(out.buffer().data(), out.buffer().capacity());
    }
    // Pages drawn here grow the file as they come.
    auto reserve = [&](std::size_t bytes) {
        if (draw) reserve_bulk(out.buffer(), bytes);
    };

    // Header, then a comment of four bytes above 127 that marks the file binary.
    out.put("%PDF-").put(doc.version).put("\n");
    out.put("%\xE2\xE3\xCF\xD3\n");

    write_catalog(out, doc, n);
    write_page_tree(out, doc, n);
    write_helvetica(out);

    // Outline items refer to pages by object number, so the page numbers are gathered before the
    // outlines are written.
    std::vector<std::uint64_t> page_numbers;
    page_numbers.reserve(doc.pages.size());
    for (std::size_t i = 0; i < doc.pages.size(); ++i) page_numbers.push_back(n.page(i));

    if (doc.outlines) {
        write_outline_root(out, *doc.outlines, n.outline_root);
        std::uint64_t next = n.outline_root + 1;
        write_outline_items(out, *doc.outlines, next, n.outline_root, page_numbers);
    }
    if (doc.encryption) write_encryption_dictionary(out, *doc.encryption, n.encryption);
    if (n.metadata != 0) write_metadata_stream(out, build_xmp_packet(doc), n.metadata);
    if (n.output_intent != 0) write_output_intent(out, n.output_intent);
    if (n.struct_tree_root != 0) write_struct_tree_root(out, n.struct_tree_root);

    static const GlyphSet kNoGlyphs;
    for (std::size_t k = 0; k < doc.fonts.size(); ++k) {
        // A font without a glyph set of its own is written with an empty one.
        const GlyphSet& glyphs = k < doc.glyph_sets.size() ? doc.glyph_sets[k] : kNoGlyphs;
        auto written = write_font_objects(out, doc.fonts[k], glyphs, n.first_font + 6 * k);
        if (!written) return fail(written.error());
    }

    for (std::size_t i = 0; i < doc.images.size(); ++i) write_image(out, doc.images[i], n.first_image + i);
    for (std::size_t j = 0; j < doc.shadings.size(); ++j) {
        const std::uint64_t function = n.shading_functions[j];
        // Skips gradients with fewer than two stops, whose slot holds 0.
        if (function == 0) continue;
        const Gradient& gradient = doc.shadings[j].gradient;
        write_shading_function(out, stops_of(gradient), function);
        write_shading_dictionary(out, gradient, n.shading_dictionary(j), function);
    }
    for (std::size_t g = 0; g < doc.ext_gstates.size(); ++g)
        write_ext_gstate(out, doc.ext_gstates[g], n.first_gstate + g);

    const std::string resources = page_resources(doc, n);
    std::uint64_t link_number = n.first_annotation;
    // A page drawn here, and the links of every page drawn so far.
    PdfPage drawn;
    std::vector<std::vector<PdfLink>> drawn_links;
    if (draw) drawn_links.resize(doc.pages.size());
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
        const PdfPage* page = &doc.pages[i];
        if (draw) {
            // The single drawn page is reused: its content and links are cleared and its size is
            // reset from the document's page before each draw.
            drawn.content.clear();
            drawn.links.clear();
            drawn.width = page->width;
            drawn.height = page->height;
            // A drawer failure ends the whole write with that error.
            if (auto r = draw(i, drawn); !r) return fail(std::move(r.error()));
            page = &drawn;
        }
        reserve(page->content.size() + 1024);
        write_page(out, *page, n.page(i), link_number, resources);
        // Links are counted from the page as drawn, which may differ from the plan; since
        // annotations come last, no other object's number moves.
        link_number += page->links.size();
        // The links are kept for the second pass, because drawn is overwritten by the next page.
        if (draw) drawn_links[i] = std::move(drawn.links);
    }
    const std::uint64_t object_count = link_number;
    // In the second pass, link objects are numbered from first_annotation again in the same page
    // and link order, so each one matches the reference in its page's Annots.
    link_number = n.first_annotation;
    for (std::size_t i = 0; i < doc.pages.size(); ++i) {
        const std::vector<PdfLink>& links = draw ? drawn_links[i] : doc.pages[i].links;
        reserve(512 * links.size());
        for (const PdfLink& link : links) write_link(out, link, link_number++, n.page(i));
    }

    if (out.error()) return fail(*out.error());
    // The offsets table has a slot for each number from 0, entry 0 being the free one, so its size
    // must equal object_count, which is one past the last link number.
    if (out.xref_offsets().size() != object_count) return fail_other("PDF objects do not match their numbering");
    reserve(20 * object_count + 1024);

    write_xref_and_trailer(out, doc, n);
    return std::move(out.buffer());
}

}  // namespace korvo
