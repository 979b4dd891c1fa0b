// Natural sort keys: every text gets one, the same each time, that ends in the
// text's own bytes; two names alike but for the value of one number order by
// that value, and leading zeros change no order against another value.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "platform/text/natural_order.h"

namespace {

std::string KeyOf(std::string_view name) {
  std::string key;
  AppendNaturalKey(key, name);
  return key;
}

void Check(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

// The input: two numbers of eight bytes each, then the text before the number
// and, after a newline, the text after it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 16) return 0;
  uint64_t first, second;
  std::memcpy(&first, data, 8);
  std::memcpy(&second, data + 8, 8);
  const std::string_view rest(reinterpret_cast<const char*>(data) + 16, size - 16);
  const size_t newline = rest.find('\n');
  std::string before(rest.substr(0, newline));
  std::string after(newline == std::string_view::npos ? "" : rest.substr(newline + 1));

  const std::string key = KeyOf(rest);
  Check(key == KeyOf(rest));
  Check(key.size() > rest.size() && key.compare(key.size() - rest.size(), rest.size(), rest) == 0);

  // A letter on each side keeps the number a run of its own: a collation may
  // read the digits of any script as digits of the same number.
  before.push_back('x');
  after.insert(after.begin(), 'x');
  const std::string a = KeyOf(before + std::to_string(first) + after);
  const std::string b = KeyOf(before + std::to_string(second) + after);
  const std::string zeros = KeyOf(before + "000" + std::to_string(first) + after);
  Check((a < b) == (first < second) && (a == b) == (first == second));
  if (first != second) Check((zeros < b) == (first < second));
  return 0;
}
