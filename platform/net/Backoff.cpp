// SPDX-License-Identifier: MIT
#include "platform/net/Backoff.h"

#include <algorithm>
#include <cmath>

namespace pf::net {

double Backoff::Failed(double retryAfter) {
  // Past the ceiling the doubling stops counting, so it never overflows.
  if (def_.firstSeconds * std::ldexp(1.0, failures_ - 1) < def_.longestSeconds) ++failures_;
  const double ceiling = std::min(def_.longestSeconds, def_.firstSeconds * std::ldexp(1.0, failures_ - 1));
  std::uniform_real_distribution<double> half(ceiling / 2, ceiling);
  return std::max(half(random_), retryAfter);
}

}  // namespace pf::net
