#include "render/pdf/font_loading.hpp"

#include <cstdio>
#include <optional>
#include <set>
#include <string_view>
#include <utility>

#include "render/pdf/embedded_font.hpp"
#include "types/unicode.hpp"

namespace korvo {
namespace {

// Past any TrueType file in use; it keeps a path that names a device or an
// endless file from growing memory without bound.
constexpr std::size_t kMaxFontFileBytes = std::size_t{256} << 20;

std::optional<std::string> read_font_file(const std::string& path) {
    // A path with U+0000 in it names no file; the C API would cut it short.
    if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return std::nullopt;
    std::string bytes;
    char chunk[65536];
    bool ok = true;
    while (true) {
        const std::size_t got = std::fread(chunk, 1, sizeof chunk, file);
        if (got > kMaxFontFileBytes - bytes.size()) {
            ok = false;
            break;
        }
        bytes.append(chunk, got);
        if (got < sizeof chunk) {
            ok = std::ferror(file) == 0;
            break;
        }
    }
    std::fclose(file);
    if (!ok) return std::nullopt;
    return bytes;
}

// "Arial-Bold" is reached by the families "arial-bold" and "arial bold".
bool name_matches(const std::string& lower_name, std::string_view key) {
    if (lower_name == key) return true;
    if (lower_name.size() != key.size()) return false;
    for (std::size_t i = 0; i < key.size(); ++i) {
        const char c = lower_name[i] == '-' ? ' ' : lower_name[i];
        if (c != key[i]) return false;
    }
    return true;
}

}  // namespace

void load_embedded_fonts(const AreaTree& tree, const std::map<std::string, std::string>& font_files,
                         std::vector<EmbeddedFont>& fonts, std::vector<GlyphSet>& glyph_sets,
                         FontIndexByFamily& font_index_by_family) {
    if (font_files.empty() && fonts.empty()) return;

    // A file that failed once fails again: it is read only once. A family
    // that matched no loaded font name is compared again only with the fonts
    // loaded after that.
    std::set<std::string, std::less<>> failed_files;
    std::map<std::string, std::size_t, std::less<>> names_checked;
    std::vector<std::string> lower_names;
    lower_names.reserve(fonts.size());
    for (const EmbeddedFont& f : fonts) lower_names.push_back(to_lower(f.name));

    for (AreaId id = 0; id < tree.size(); ++id) {
        const std::optional<SharedText>& family = tree.traits(id).font_family;
        if (!family) continue;
        std::string key = to_lower(*family);
        if (font_index_by_family.contains(key)) continue;

        if (auto path = font_files.find(key); path != font_files.end()) {
            if (failed_files.contains(key)) continue;
            std::optional<std::string> bytes = read_font_file(path->second);
            auto font = bytes ? make_embedded_font(std::move(*bytes))
                              : std::expected<EmbeddedFont, std::string>(std::unexpected(std::string()));
            if (!font) {
                failed_files.insert(std::move(key));
                continue;
            }
            lower_names.push_back(to_lower(font->name));
            fonts.push_back(std::move(*font));
            glyph_sets.emplace_back();
            font_index_by_family.emplace(std::move(key), fonts.size() - 1);
            continue;
        }

        std::size_t& checked = names_checked[key];
        for (; checked < lower_names.size(); ++checked) {
            if (name_matches(lower_names[checked], key)) {
                font_index_by_family.emplace(std::move(key), checked);
                break;
            }
        }
    }
}

}  // namespace korvo
