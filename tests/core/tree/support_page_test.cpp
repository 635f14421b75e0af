// docs/support.md has one table row for every element the reader knows, and
// none for an element it does not know: an element taught to the reader
// cannot go unmentioned on the page users read first.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/tree/element_kind.hpp"
#include "support/temp_folder.hpp"

namespace korvo {
namespace {

// The element of each row whose first cell is `fo:NAME`, with how many
// rows name it.
std::map<std::string, int, std::less<>> rows_by_element(std::string_view page) {
    constexpr std::string_view kRowStart = "| `fo:";
    std::map<std::string, int, std::less<>> rows;
    while (!page.empty()) {
        const std::size_t end = page.find('\n');
        const std::string_view line = page.substr(0, end);
        page.remove_prefix(end == std::string_view::npos ? page.size() : end + 1);
        if (!line.starts_with(kRowStart)) continue;
        const std::string_view rest = line.substr(kRowStart.size());
        ++rows[std::string(rest.substr(0, rest.find('`')))];
    }
    return rows;
}

TEST(SupportPage, HasOneRowForEveryElementTheReaderKnows) {
    const std::string page = test::read_file(KORVO_SUPPORT_PAGE);
    ASSERT_FALSE(page.empty()) << "cannot read " << KORVO_SUPPORT_PAGE;
    const auto rows = rows_by_element(page);

    // Every code the kind's type can hold, so that a kind added past Text counts too.
    for (unsigned code = 0; code <= std::numeric_limits<std::underlying_type_t<ElementKind>>::max(); ++code) {
        const std::string_view name = element_name(static_cast<ElementKind>(code));
        if (name.empty()) continue;
        const auto row = rows.find(name);
        EXPECT_TRUE(row != rows.end() && row->second == 1)
            << "fo:" << name << " needs exactly one row in " << KORVO_SUPPORT_PAGE;
    }
    for (const auto& [name, count] : rows) {
        EXPECT_TRUE(element_kind_from_name(name).has_value())
            << "fo:" << name << " has a row but the reader does not know it";
    }
}

}  // namespace
}  // namespace korvo
