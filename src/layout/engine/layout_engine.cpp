/*
 * Builds the table of standard fonts and looks a font up by its exact name. Each family puts its
 * base record under the base name and also copies it under every bold, italic or oblique member
 * name, so those members measure exactly like their base.
 */
#include "layout/engine/layout_engine.hpp"

namespace korvo {

// A std::string is built from the view for each lookup. Matching is exact and case-sensitive, and
// an unknown name gives null.
const FontMetrics* LayoutEngine::font(std::string_view name) const {
    auto it = fonts.find(std::string(name));
    return it == fonts.end() ? nullptr : &it->second;
}

LayoutEngine new_layout_engine() {
    LayoutEngine engine;
    // 14 entries: three families of four names each, plus Symbol and ZapfDingbats, which have no
    // members.
    engine.fonts.reserve(14);
    // Bold, italic and oblique members carry their base font's record.
    auto add_family = [&engine](FontMetrics base, std::initializer_list<const char*> members) {
        // Members get copies of base, and base is moved into its own entry only afterwards. A
        // copied member record keeps the base's name field, not the member's own name.
        for (const char* member : members) engine.fonts.emplace(member, base);
        engine.fonts.emplace(base.name, std::move(base));
    };
    add_family(helvetica_metrics(), {"Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique"});
    add_family(times_roman_metrics(), {"Times-Bold", "Times-Italic", "Times-BoldItalic"});
    add_family(courier_metrics(), {"Courier-Bold", "Courier-Oblique", "Courier-BoldOblique"});
    add_family(symbol_metrics(), {});
    add_family(zapf_dingbats_metrics(), {});
    return engine;
}

}  // namespace korvo
