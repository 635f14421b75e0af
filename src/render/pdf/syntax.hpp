#pragma once
// Small pieces of PDF syntax shared by every PDF writer.
#include <string>
#include <string_view>

namespace korvo {

// Text for a literal string "(...)": backslash, "(", ")", carriage return and
// line feed escaped (\\, \(, \), \r, \n); every other byte unchanged.
std::string escape_pdf_string(std::string_view text);
void append_escaped_pdf_string(std::string& out, std::string_view text);

// Two upper-case hexadecimal digits per byte, no separators.
std::string hex_encode_upper(std::string_view bytes);
void append_hex_upper(std::string& out, std::string_view bytes);

// "/" and the name, every byte outside the regular characters (printable
// ASCII other than the delimiters and "#") written as "#xx", so that no text
// can end the name early or break the file.
void append_pdf_name(std::string& out, std::string_view name);

// A real number with a fixed number of decimals, or in the shortest display
// form. Not-a-number and infinities, which PDF cannot express, print as 0.
void append_pdf_fixed(std::string& out, double v, int decimals);
void append_pdf_float(std::string& out, double v);

}  // namespace korvo
