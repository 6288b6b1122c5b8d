#pragma once
// The rules the garage and the driver screen share: how a price label is read, and the coin
// test of their purchases.
#include <optional>
#include <string_view>

#include "core/cloud_save.h"

namespace Velomark {

// A price label read as a whole number of coins: decimal digits, optionally surrounded by blanks.
// Anything else (empty, a sign, "MAX", digits past int) is no price.
std::optional<int> ParsePrice(std::string_view label);

// The garage and the skin shop sell only to a player holding strictly more coins than the price:
// a balance equal to the price is refused. (The trap store accepts it; that rule is the store's.)
constexpr bool CanAffordStrictly(int coins, int price) { return coins > price; }
// The garage's and skin shop's purchase test: strictly more coins, and no purchase while a
// signed-in player's cloud record is still on its way (it would undo the purchase).
inline bool MaySpendStrictly(int coins, int price) { return !CloudSave::SpendingHeld() && CanAffordStrictly(coins, price); }

}  // namespace Velomark
