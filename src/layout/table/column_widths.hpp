#pragma once
// Used by table layout and its tests only; no conversion output holds a table (see table_layout.hpp).
//
// Table column widths from the table-column specifications.
#include <span>
#include <variant>
#include <vector>

#include "types/length.hpp"

namespace korvo {

// The declared width of one table column.
struct ColumnWidth {
    struct Fixed {
        Length width = 0;
        friend bool operator==(const Fixed&, const Fixed&) = default;
    };
    struct Proportional {
        double factor = 1.0;
        friend bool operator==(const Proportional&, const Proportional&) = default;
    };
    struct Auto {
        Length minimum = 0;
        Length maximum = 0;
        friend bool operator==(const Auto&, const Auto&) = default;
    };
    std::variant<Fixed, Proportional, Auto> value;

    static ColumnWidth fixed(Length width) { return {Fixed{width}}; }
    static ColumnWidth proportional(double factor) { return {Proportional{factor}}; }
    static ColumnWidth automatic(Length minimum = 0, Length maximum = 0) { return {Auto{minimum, maximum}}; }
    friend bool operator==(const ColumnWidth&, const ColumnWidth&) = default;
};

// What the column-width resolution needs of the table.
struct TableSettings {
    Length width = 0;
    Length border_spacing = 0;
    bool collapse = false;  // the collapsing border model: no spacing between columns
};

// Automatic table layout. The room left after the spacing and the fixed
// columns goes to the proportional columns when their factors add up to
// more than 0 (automatic columns then get 0); otherwise to the automatic
// columns between their minimums and maximums.
std::vector<Length> resolve_column_widths(const TableSettings& settings, std::span<const ColumnWidth> columns);

// Fixed table layout: proportional and automatic columns share the room
// left after the spacing and the fixed columns, each kind independently.
std::vector<Length> fixed_column_widths(const TableSettings& settings, std::span<const ColumnWidth> columns);

}  // namespace korvo
