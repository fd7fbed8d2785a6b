// Small dense linear systems, solved by Gauss–Jordan elimination with
// partial pivoting: the normal equations of polynomial trendlines.
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "vantrel/model/limits.hpp"
#include "vantrel/model/trendline.hpp"

namespace vantrel::model {

std::optional<std::vector<double>> solve_linear_system(std::vector<std::vector<double>> a, std::vector<double> r) {
  const std::size_t n = r.size();
  if (n < 1 || n > MAX_LINEAR_SYSTEM_EQUATIONS || a.size() != n) return std::nullopt;
  for (const auto& row : a)
    if (row.size() != n) return std::nullopt;
  for (std::size_t j = 0; j < n; ++j) {
    // A later row replaces the pivot only when strictly larger, so the
    // lowest row wins a tie.
    std::size_t pivot_row = j;
    for (std::size_t row = j + 1; row < n; ++row)
      if (std::fabs(a[row][j]) > std::fabs(a[pivot_row][j])) pivot_row = row;
    if (std::fabs(a[pivot_row][j]) < 1e-12) return std::nullopt;
    std::swap(a[pivot_row], a[j]);
    std::swap(r[pivot_row], r[j]);
    const double pivot = a[j][j];
    for (std::size_t l = j; l < n; ++l) a[j][l] /= pivot;
    r[j] /= pivot;
    for (std::size_t k = 0; k < n; ++k) {
      if (k == j) continue;
      const double g = a[k][j];
      if (g == 0) continue;
      for (std::size_t l = j; l < n; ++l) a[k][l] -= a[j][l] * g;
      r[k] -= g * r[j];
    }
  }
  for (double v : r)
    if (!std::isfinite(v)) return std::nullopt;
  return r;
}

}  // namespace vantrel::model
