/*
 * Splits a table's width among its columns. tally makes one pass that sums fixed widths,
 * proportional factors and automatic minimums and maximums in saturating 64-bit arithmetic. It
 * then subtracts the border spacing and fixed widths to get the room to share, which may be
 * negative. Both the automatic and the fixed layout start from the fixed widths and hand that room
 * to the other columns by their own rules, rounding each share to a Length.
 */
#include "layout/table/column_widths.hpp"

#include <cmath>
#include <cstdint>

#include "layout/support/length_math.hpp"

namespace korvo {
namespace {

// Sums, counts and the room to share, in 64 bits: a table may have more
// columns than a Length can add up.
struct Tally {
    std::int64_t available = 0;  // width - spacing - fixed widths
    double factor_sum = 0.0;
    bool has_proportional = false;
    std::int64_t auto_count = 0;
    std::int64_t min_sum = 0;
    std::int64_t max_sum = 0;
};

Tally tally(const TableSettings& settings, std::span<const ColumnWidth> columns) {
    Tally t;
    std::int64_t fixed_sum = 0;
    for (const ColumnWidth& c : columns) {
        if (const auto* f = std::get_if<ColumnWidth::Fixed>(&c.value)) {
            fixed_sum = saturating_add64(fixed_sum, f->width);
        } else if (const auto* p = std::get_if<ColumnWidth::Proportional>(&c.value)) {
            t.has_proportional = true;
            t.factor_sum += p->factor;
        } else {
            const auto& a = std::get<ColumnWidth::Auto>(c.value);
            ++t.auto_count;
            t.min_sum = saturating_add64(t.min_sum, a.minimum);
            t.max_sum = saturating_add64(t.max_sum, a.maximum);
        }
    }
    std::int64_t spacing = 0;
    if (!settings.collapse) {
        const std::int64_t gaps = saturating_add64(static_cast<std::int64_t>(columns.size()), 1);
        // One gap before, between and after the columns: 3 columns at spacing 2000 take 8000, and
        // a width of 100000 with 30000 fixed then leaves 62000.
        spacing = saturating_mul64(gaps, settings.border_spacing);
    }
    t.available = saturating_sub64(saturating_sub64(settings.width, spacing), fixed_sum);
    return t;
}

// factor × (A / 1000) / P × 1000, in that order.
Length proportional_share(double factor, std::int64_t available, double factor_sum) {
    // Available is scaled down by 1000 before the division and back up after. A factor of 1 out of
    // a sum of 2 with 62000 available gives 31000.
    return round_to_millipoints(factor * (static_cast<double>(available) / 1000.0) / factor_sum * 1000.0);
}

// Truncates toward zero. Callers reach it only for an automatic column, so count is at least 1; a
// negative room gives negative widths.
Length even_share(std::int64_t available, std::int64_t count) { return saturate_length(available / count); }

void set_fixed(std::vector<Length>& widths, std::span<const ColumnWidth> columns) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (const auto* f = std::get_if<ColumnWidth::Fixed>(&columns[i].value)) widths[i] = f->width;
    }
}

}  // namespace

std::vector<Length> resolve_column_widths(const TableSettings& settings, std::span<const ColumnWidth> columns) {
    std::vector<Length> widths(columns.size(), 0);
    set_fixed(widths, columns);
    const Tally t = tally(settings, columns);

    // A factor sum of 0 or less gives no proportional share: those columns keep 0, and the room
    // goes to the automatic columns instead.
    if (t.has_proportional && t.factor_sum > 0.0) {
        for (std::size_t i = 0; i < columns.size(); ++i) {
            if (const auto* p = std::get_if<ColumnWidth::Proportional>(&columns[i].value)) {
                widths[i] = proportional_share(p->factor, t.available, t.factor_sum);
            }
        }
        // Automatic columns stay at 0 here even when room is left.
        return widths;
    }
    if (t.auto_count == 0) return widths;

    const std::int64_t a = t.available;
    const std::int64_t m = t.min_sum;
    const std::int64_t big_m = t.max_sum;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const auto* col = std::get_if<ColumnWidth::Auto>(&columns[i].value);
        if (!col) continue;
        // There is room for every maximum, so each column takes its maximum and any leftover stays
        // unused.
        if (a >= big_m) {
            widths[i] = col->maximum;
        } else if (a < m) {
            // With minimums 10000 and 30000 and 20000 available, m is 40000 and each minimum is
            // halved, to 5000 and 15000. A minimum sum of 0 or less has nothing to scale, so the
            // room is split evenly.
            if (m <= 0) {
                widths[i] = even_share(a, t.auto_count);
            } else {
                // The minimums scaled down in proportion.
                widths[i] = round_to_millipoints(col->minimum *
                                                 ((static_cast<double>(a) / 1000.0) / (static_cast<double>(m) / 1000.0)));
            }
        } else if (big_m - m <= 0) {
            widths[i] = even_share(a, t.auto_count);
        } else {
            // The room above the minimums, shared by each column's range.
            const double range = static_cast<double>(col->maximum) - static_cast<double>(col->minimum);
            // Each column gets its minimum plus its range's part of all ranges times the room
            // above the minimums. Take columns (10000, 30000) and (0, 20000) with 30000 available:
            // m is 10000 and M is 50000. Each gets 20000/40000 × 20000 = 10000, giving 20000 and
            // 10000, which add up to 30000.
            const double share =
                range / (static_cast<double>(big_m) - static_cast<double>(m)) * (static_cast<double>(a) - static_cast<double>(m));
            widths[i] = std::isnan(share) ? col->minimum : round_to_millipoints(col->minimum + share);
        }
    }
    return widths;
}

std::vector<Length> fixed_column_widths(const TableSettings& settings, std::span<const ColumnWidth> columns) {
    std::vector<Length> widths(columns.size(), 0);
    set_fixed(widths, columns);
    const Tally t = tally(settings, columns);
    for (std::size_t i = 0; i < columns.size(); ++i) {
        if (const auto* p = std::get_if<ColumnWidth::Proportional>(&columns[i].value)) {
            // Each kind shares the full room on its own. With 60000 available, one proportional
            // and two automatic columns get 60000, 30000 and 30000.
            widths[i] = t.factor_sum > 0.0 ? proportional_share(p->factor, t.available, t.factor_sum) : 0;
        } else if (std::holds_alternative<ColumnWidth::Auto>(columns[i].value)) {
            widths[i] = even_share(t.available, t.auto_count);
        }
    }
    return widths;
}

}  // namespace korvo
