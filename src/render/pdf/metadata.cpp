/*
 * Builds the XMP metadata packet and writes the PDF/A and PDF/UA identification objects through
 * PdfOutput: the metadata stream, the output intent with its ICC profile, and a structure-tree
 * root without kids. Each writer is given its object number, and write_output_intent uses two
 * consecutive numbers, so the caller must reserve both and call the writers in rising number
 * order, as begin_object requires.
 */
#include "render/pdf/metadata.hpp"

#include "render/pdf/icc_profile.hpp"
#include "render/pdf/output.hpp"
#include "render/xml_escape.hpp"

namespace korvo {

std::string build_xmp_packet(const PdfDocument& document) {
    std::string x;
    x += "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n";
    x += "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n";
    x += " <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n";
    x += "  <rdf:Description rdf:about=\"\"\n";
    x += "     xmlns:dc=\"http://purl.org/dc/elements/1.1/\"\n";
    x += "     xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\">\n";
    x += "   <dc:title>\n";
    x += "    <rdf:Alt>\n";
    x += "     <rdf:li xml:lang=\"x-default\">";
    // An absent title is written as "Untitled"; a present one, even an empty one, is escaped and
    // written as held.
    append_escaped_xml(x, document.title ? std::string_view(*document.title) : "Untitled");
    x += "</rdf:li>\n";
    x += "    </rdf:Alt>\n";
    x += "   </dc:title>\n";
    x += "   <dc:format>application/pdf</dc:format>\n";
    x += "   <xmp:CreatorTool>";
    x += kXmpCreatorTool;
    x += "</xmp:CreatorTool>\n";
    x += "  </rdf:Description>\n";
    // Each conformance part adds its own rdf:Description block: PdfA1BUa1 gets both blocks and
    // None gets neither.
    if (has_pdfa_parts(document.conformance)) {
        x += "  <rdf:Description rdf:about=\"\"\n";
        x += "     xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\">\n";
        x += "   <pdfaid:part>1</pdfaid:part>\n";
        x += "   <pdfaid:conformance>B</pdfaid:conformance>\n";
        x += "  </rdf:Description>\n";
    }
    if (has_pdfua_parts(document.conformance)) {
        x += "  <rdf:Description rdf:about=\"\"\n";
        x += "     xmlns:pdfuaid=\"http://www.aiim.org/pdfua/ns/id/\">\n";
        x += "   <pdfuaid:part>1</pdfuaid:part>\n";
        x += "  </rdf:Description>\n";
    }
    x += " </rdf:RDF>\n";
    x += "</x:xmpmeta>\n";
    x += "<?xpacket end=\"w\"?>";
    return x;
}

// The packet goes into the stream unfiltered, and put_stream adds /Length and closes the
// dictionary.
void write_metadata_stream(PdfOutput& out, const std::string& packet, std::uint64_t number) {
    out.begin_object(number);
    out.put("<<\n/Type /Metadata\n/Subtype /XML\n");
    out.put_stream(packet);
    out.end_object();
}

void write_output_intent(PdfOutput& out, std::uint64_t number) {
    out.begin_object(number);
    out.put("<<\n/Type /OutputIntent\n/S /GTS_PDFA1\n/OutputConditionIdentifier ");
    out.put_text_string("sRGB");
    out.put("\n/RegistryName ");
    out.put_text_string("http://www.color.org");
    // The profile takes the next object number and is written straight after, so the numbers stay
    // in rising order.
    out.put("\n/DestOutputProfile ").put_ref(number + 1).put("\n>>\n");
    out.end_object();

    out.begin_object(number + 1);
    out.put("<<\n/N 3\n");
    out.put_stream(srgb_icc_profile());
    out.end_object();
}

void write_struct_tree_root(PdfOutput& out, std::uint64_t number) {
    out.begin_object(number);
    out.put("<<\n/Type /StructTreeRoot\n>>\n");
    out.end_object();
}

}  // namespace korvo
