#pragma once
// Integer sums and products for the player's counts (coins, score, trap stock) that stop at the
// ends of int instead of wrapping: a wrapped sum is undefined behaviour, and in practice turns the
// richest player's balance negative.
#include <algorithm>
#include <climits>

namespace engine {

constexpr int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp(sum, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

constexpr int SaturatingSub(int a, int b) {
    const long long difference = static_cast<long long>(a) - b;
    return static_cast<int>(std::clamp(difference, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

constexpr int SaturatingMul(int a, int b) {
    const long long product = static_cast<long long>(a) * b;
    return static_cast<int>(std::clamp(product, static_cast<long long>(INT_MIN), static_cast<long long>(INT_MAX)));
}

// A count moved by `delta`: going up it stops at INT_MAX, going down at 0, so no win wraps it and
// no spend leaves less than nothing. A count that is already below 0 is not raised by a spend.
constexpr int AddToCount(int count, int delta) {
    const long long sum = static_cast<long long>(count) + delta;
    if (sum > INT_MAX) return INT_MAX;
    if (delta < 0 && sum < 0) return std::min(count, 0);
    return static_cast<int>(sum);
}

}  // namespace engine
