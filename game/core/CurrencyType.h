#pragma once
// The two balances a price is paid in. The values travel as the first element
// of every ShowFlyCoin payload, so they are fixed.
#include <cstdint>

enum class CurrencyType : int32_t { Cash = 0, Diamond = 1 };
