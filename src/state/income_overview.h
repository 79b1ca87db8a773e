#pragma once

namespace portolan {

/// Money in and out during one accounting period.
struct IncomeOverview {
    int income = 0;
    int spending = 0;

    bool operator==(const IncomeOverview&) const = default;

    template <class V> void Visit(V& v) {
        v("income", income);
        v("spending", spending);
    }
};

} // namespace portolan
