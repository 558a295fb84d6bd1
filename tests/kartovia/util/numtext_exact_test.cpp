// The number texts against a slow reference that owes nothing to them: every double written out
// as its exact decimal expansion (integer arithmetic on its mantissa and exponent), rounded by
// its digits (a digit 5 or more behind the last kept one rounds away from zero, which puts exact
// halves away from zero), and the two families' rules applied to such renderings with plain
// string steps. Values: exact halves at every count of decimals and their neighbours, negative
// zero and negatives that round to zero, carries into a new digit, all nines, tiny, huge and
// non-finite numbers, coordinates as the file runs write them, and random numbers of every
// magnitude; every count of decimals the file settings offer with the widths the writers give
// them, and others around them.

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "kartovia/util/numtext.h"
#include "platform/runtime/numbers.h"

namespace {

// ---- The exact decimal expansion --------------------------------------------------------------

// The digits of |v| without a sign: integer part (no leading zeros, "0" for none) and all
// fraction digits (no trailing zeros).
struct Expansion {
  std::string whole;
  std::string fraction;
};

// Decimal digits of a big integer held as base-10^9 limbs, least significant first.
std::string digitsOf(const std::vector<std::uint32_t>& limbs) {
  std::string s = std::to_string(limbs.back());
  for (std::size_t i = limbs.size() - 1; i-- > 0;) {
    const std::string part = std::to_string(limbs[i]);
    s += std::string(9 - part.size(), '0') + part;
  }
  return s;
}

void multiply(std::vector<std::uint32_t>& limbs, std::uint32_t factor) {
  std::uint64_t carry = 0;
  for (std::uint32_t& limb : limbs) {
    const std::uint64_t product = std::uint64_t{limb} * factor + carry;
    limb = static_cast<std::uint32_t>(product % 1000000000u);
    carry = product / 1000000000u;
  }
  while (carry > 0) {
    limbs.push_back(static_cast<std::uint32_t>(carry % 1000000000u));
    carry /= 1000000000u;
  }
}

Expansion expand(double v) {
  int exponent = 0;
  const double fraction = std::frexp(std::fabs(v), &exponent);
  // |v| = mantissa * 2^e with an integer mantissa.
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  int e = exponent - 53;
  std::vector<std::uint32_t> limbs{static_cast<std::uint32_t>(mantissa % 1000000000u),
                                   static_cast<std::uint32_t>(mantissa / 1000000000u % 1000000000u),
                                   static_cast<std::uint32_t>(mantissa / 1000000000000000000u)};
  Expansion x;
  if (e >= 0) {
    for (int i = 0; i < e; ++i) multiply(limbs, 2);
    while (limbs.size() > 1 && limbs.back() == 0) limbs.pop_back();
    x.whole = digitsOf(limbs);
  } else {
    // m / 2^k = m * 5^k / 10^k.
    const int k = -e;
    for (int i = 0; i < k; ++i) multiply(limbs, 5);
    while (limbs.size() > 1 && limbs.back() == 0) limbs.pop_back();
    std::string s = digitsOf(limbs);
    if (static_cast<int>(s.size()) <= k) s.insert(0, static_cast<std::size_t>(k) + 1 - s.size(), '0');
    x.whole = s.substr(0, s.size() - static_cast<std::size_t>(k));
    x.fraction = s.substr(s.size() - static_cast<std::size_t>(k));
  }
  x.whole.erase(0, std::min(x.whole.find_first_not_of('0'), x.whole.size() - 1));
  while (!x.fraction.empty() && x.fraction.back() == '0') x.fraction.pop_back();
  return x;
}

// A value with its expansion, made once, and its renderings as they are asked for.
struct Number {
  double v;
  Expansion x;
  explicit Number(double value) : v(value) {
    if (std::isfinite(value)) x = expand(value);
  }
  mutable std::vector<std::optional<std::string>> renderings = std::vector<std::optional<std::string>>(61);
};

// The fixed-point rendering without padding: rounded to `decimals` by the digits, the sign in
// front of a digit other than 0 only, "" for a non-finite value. The rendering writes at most
// 60 decimals.
std::string roundedByDigits(const Number& n, std::size_t d) {
  if (!std::isfinite(n.v)) return {};
  const std::string& f = n.x.fraction;
  std::string digits = n.x.whole + f.substr(0, d) + std::string(d - std::min(d, f.size()), '0');
  if (f.size() > d && f[d] >= '5') {
    std::size_t i = digits.size();
    while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
    if (i == 0)
      digits.insert(0, 1, '1');
    else
      ++digits[i - 1];
  }
  std::string t = digits.substr(0, digits.size() - d);
  if (d > 0) t += "." + digits.substr(digits.size() - d);
  if (n.v < 0 && t.find_first_of("123456789") != std::string::npos) t.insert(0, 1, '-');
  return t;
}
const std::string& rendered(const Number& n, int decimals) {
  const auto d = static_cast<std::size_t>(std::clamp(decimals, 0, 60));
  std::optional<std::string>& r = n.renderings[d];
  if (!r) r = roundedByDigits(n, d);
  return *r;
}

// Str(value, width, decimals): right-aligned with blanks, or width asterisks when it does not fit.
std::string str(const Number& n, int width, int decimals) {
  if (width < 1) return {};
  const std::string& t = rendered(n, decimals);
  if (t.empty() || static_cast<int>(t.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - t.size(), ' ') + t;
}

std::string leftTrimmed(std::string t) {
  t.erase(0, std::min(t.find_first_not_of(' '), t.size()));
  return t;
}

std::string withComma(std::string t, bool comma) {
  if (comma)
    if (const auto p = t.find('.'); p != std::string::npos) t[p] = ',';
  return t;
}

std::string padded(const std::string& t, int length, char fill) {
  if (static_cast<int>(t.size()) >= length) return t;
  return std::string(static_cast<std::size_t>(length) - t.size(), fill) + t;
}

// ---- The two families by their rules ---------------------------------------------------------

// The 1-based position of "." in the one-decimal rendering in 15 characters, 0 when that is all
// asterisks.
int pointPosition(const Number& n) {
  const std::string t = leftTrimmed(str(n, 15, 1));
  const auto p = t.find('.');
  return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

std::string formNum(const Number& n, int width, int decimals, bool comma) {
  const int p = pointPosition(n);
  int L = width;
  int D = decimals;
  if (D > 0) {
    if (p + D > L) D = L - p;
    L = p + D;
  } else {
    L = p - 1 + D;
  }
  std::string t;
  if (L >= 1) {
    const std::string& r = rendered(n, D);
    if (!r.empty() && static_cast<int>(r.size()) <= L)
      t = padded(r, L, ' ');
    else if (D >= 0 && !r.empty() && static_cast<int>(r.size()) <= width)
      t = r;  // a carry into a new integer digit keeps the text within the width
    else
      t = std::string(static_cast<std::size_t>(L), '*');
  }
  return withComma(t, comma && D >= 1);
}

int fittingDecimals(const Number& n, int width, int decimals) {
  const int p = pointPosition(n);
  return decimals > 0 && p + decimals > width ? width - p : decimals;
}

std::string formNumBlank(const Number& n, int width, int decimals, bool comma) {
  const int D = fittingDecimals(n, width, decimals);
  return withComma(str(n, width, D), comma && D >= 1);
}

std::string formNumZero(const Number& n, int width, int decimals, bool comma) {
  const int D = fittingDecimals(n, width, decimals);
  std::string t = str(n, width, D);
  const bool negative = t.find('-') != std::string::npos;
  if (negative) {
    t[t.find('-')] = ' ';
    t.erase(0, 1);
  }
  std::replace(t.begin(), t.end(), ' ', '0');
  if (negative) t.insert(0, 1, '-');
  return withComma(t, comma && D >= 1);
}

// Normalising up to the padding.
std::string normalised(const Number& n, int L, bool trim) {
  if (L < 1) return {};
  const std::string whole = leftTrimmed(str(n, 15, 0));
  const int integerWidth = static_cast<int>((whole + ".").find('.'));
  const int d = std::max(0, std::min(8, 14 - integerWidth));
  std::string t = leftTrimmed(str(n, 15, d));
  if (trim && t.find('.') != std::string::npos)
    while (t.back() == '0') t.pop_back();
  if (!t.empty() && t.back() == '.')
    t += "0";
  else if (t.find('.') == std::string::npos)
    t += ".0";
  if (static_cast<int>(t.size()) > L) {
    if (t.size() >= 2 && t.compare(t.size() - 2, 2, ".0") == 0) {
      t.resize(t.size() - 2);
      if (static_cast<int>(t.size()) > L) t = std::string(static_cast<std::size_t>(L), '*');
    } else {
      const int p = static_cast<int>(t.find('.')) + 1;
      if (L < p - 1) {
        t = std::string(static_cast<std::size_t>(L), '*');
      } else {
        double back = 0;
        std::from_chars(t.data() + (t[0] == '-' ? 1 : 0), t.data() + t.size(), back);
        if (t[0] == '-') back = -back;
        t = str(Number(back), L, std::max(0, L - p));
      }
    }
  }
  return t;
}

std::string normNum(const Number& n, int L, bool trim, bool comma) { return withComma(normalised(n, L, trim), comma); }

std::string normNumZero(const Number& n, int L, bool trim, bool comma) {
  const std::string t = normalised(n, L, trim);
  if (!t.empty() && t[0] == '-') return withComma("-" + padded(t.substr(1), L - 1, '0'), comma);
  return withComma(padded(t, L, '0'), comma);
}

std::string normNumBlank(const Number& n, int L, bool trim, bool comma) {
  return withComma(padded(normalised(n, L, trim), L, ' '), comma);
}

// ---- The values -------------------------------------------------------------------------------

std::vector<double> values() {
  std::vector<double> v = {0.0, -0.0, 0.5, -0.5, 1.5, 2.5, -2.5, 0.125, -0.125, 0.375, 2.675, 9.5, 9.95, 99.95,
                           999999.5, 9.99995, 0.99995, 0.96, -0.96, 0.05, -0.04, -0.00004, -0.00005, 0.00005,
                           1234567.25, 12345678901234.0, 1234567890123.25, 99999999999999.9, 999999999999.95,
                           1e13 - 0.05, 1e13, 1e14, 1e15, 4503599627370495.5, 4503599627370496.0,
                           4503599627370497.0, 2251799813685247.5, 9007199254740993.0, 1e17, 1e22, 1e23, 1e300,
                           -1e300, std::numeric_limits<double>::max(), std::numeric_limits<double>::min(),
                           std::numeric_limits<double>::denorm_min(), -std::numeric_limits<double>::denorm_min(),
                           1e-300, std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN(), 3512345.6785, 60351615.731556669,
                           -4183274.4216291038, 0.00048828125};
  for (double nines = 9; nines < 1e16; nines = nines * 10 + 9) {
    v.push_back(nines);
    v.push_back(-nines);
    v.push_back(nines + 0.96);
    v.push_back(nines + 0.99995);
    v.push_back(-(nines + 0.5));
  }
  std::mt19937_64 random(11);
  std::uniform_real_distribution<double> unit(0.0, 1.0);
  // Exact halves at d decimals are the odd multiples of 2^-(d+1); their neighbours beside them.
  for (int d = 0; d <= 12; ++d) {
    for (int bits = 1; bits <= 52; bits += 3) {
      const auto odd = (random() >> (64 - bits)) | 1u;
      const double tie = std::ldexp(static_cast<double>(odd), -(d + 1));
      for (const double t : {tie, -tie}) {
        v.push_back(t);
        v.push_back(std::nextafter(t, 0.0));
        v.push_back(std::nextafter(t, 2 * t));
      }
    }
  }
  // Coordinates as the runs write them: geographic degrees, eastings and northings, with a zone
  // prefix, and heights.
  const double ranges[][2] = {{-180, 180}, {300000, 800000}, {5000000, 6200000}, {3290000, 3710000},
                              {-100, 5000},  {-1, 1}};
  for (const auto& r : ranges)
    for (int i = 0; i < 100; ++i) {
      const double x = r[0] + (r[1] - r[0]) * unit(random);
      v.push_back(x);
      v.push_back(std::round(x * 1e4) / 1e4);
      v.push_back((std::floor(x * 1e4) + 0.5) / 1e4);
    }
  // Every magnitude.
  std::uniform_int_distribution<int> exponentOf(-20, 25);
  for (int i = 0; i < 800; ++i) {
    double x = unit(random) * std::pow(10.0, exponentOf(random));
    if (i % 2) x = -x;
    v.push_back(x);
  }
  return v;
}

// The counts of decimals the file settings offer (0 to 9) with the widths the writers give them
// (15 + N - d, one less for N = 0, d the system's 0 to 8 decimals; 15 with the system's own),
// then others around them.
struct Setting {
  int width;
  int decimals;
};
std::vector<Setting> settings() {
  std::vector<Setting> s;
  for (int d = 0; d <= 8; ++d) {
    s.push_back({15, d});
    for (int n = 0; n <= 9; ++n) s.push_back({15 + n - d - (n == 0 ? 1 : 0), n});
  }
  for (const int width : {-1, 0, 1, 3, 6, 11, 16, 25})
    for (const int decimals : {-2, -1, 0, 1, 3, 10, 17, 61, 100}) s.push_back({width, decimals});
  return s;
}

// ---- The comparisons --------------------------------------------------------------------------

// The text an Into function writes into a buffer of numTextCapacity(length) bytes; a guard
// behind the buffer must stay untouched.
template <class Into, class... Args>
std::string written(int length, Into into, Args... args) {
  const std::size_t capacity = kv::numTextCapacity(length);
  std::string buffer(capacity + 8, '#');
  const std::size_t n = into(args..., buffer.data());
  EXPECT_LE(n, capacity);
  EXPECT_EQ(buffer.substr(capacity), std::string(8, '#'));
  return buffer.substr(0, n);
}

TEST(NumTextExact, RenderingAgreesWithTheExpansion) {
  for (const double v : values()) {
    const Number n(v);
    for (int decimals = -1; decimals <= 62; ++decimals) {
      ASSERT_EQ(platform::StrTrimmed(v, decimals), rendered(n, decimals)) << std::hexfloat << v << " " << decimals;
      char buffer[platform::kStrBufferSize];
      const std::size_t length = platform::StrTrimmedInto(v, decimals, buffer);
      ASSERT_EQ(std::string(buffer, length), rendered(n, decimals)) << std::hexfloat << v << " " << decimals;
    }
  }
}

TEST(NumTextExact, FixedDecimalsFamilyFollowsItsRules) {
  const std::vector<Setting> all = settings();
  int count = 0;
  for (const double v : values()) {
    const Number n(v);
    for (const Setting& s : all) {
      const bool comma = (++count % 3) == 0;
      const kv::Value value(v);
      ASSERT_EQ(kv::FORMNUM(value, s.width, s.decimals, comma), formNum(n, s.width, s.decimals, comma))
          << std::hexfloat << v << " width " << s.width << " decimals " << s.decimals << " comma " << comma;
      ASSERT_EQ(kv::FORMNUMZERO(value, s.width, s.decimals, comma), formNumZero(n, s.width, s.decimals, comma))
          << std::hexfloat << v << " width " << s.width << " decimals " << s.decimals << " comma " << comma;
      ASSERT_EQ(kv::FORMNUMBLANK(value, s.width, s.decimals, comma), formNumBlank(n, s.width, s.decimals, comma))
          << std::hexfloat << v << " width " << s.width << " decimals " << s.decimals << " comma " << comma;
      ASSERT_EQ(written(s.width, kv::FORMNUMInto, v, s.width, s.decimals, comma), formNum(n, s.width, s.decimals, comma))
          << std::hexfloat << v << " width " << s.width << " decimals " << s.decimals << " comma " << comma;
      ASSERT_EQ(written(s.width, kv::FORMNUMZEROInto, v, s.width, s.decimals, comma),
                formNumZero(n, s.width, s.decimals, comma))
          << std::hexfloat << v << " width " << s.width << " decimals " << s.decimals << " comma " << comma;
      ASSERT_EQ(written(s.width, kv::FORMNUMBLANKInto, v, s.width, s.decimals, comma),
                formNumBlank(n, s.width, s.decimals, comma))
          << std::hexfloat << v << " width " << s.width << " decimals " << s.decimals << " comma " << comma;
    }
  }
}

TEST(NumTextExact, NormalisingFamilyFollowsItsRules) {
  int count = 0;
  for (const double v : values()) {
    const Number n(v);
    for (int length = -1; length <= 22; ++length)
      for (const bool trim : {false, true}) {
        const bool comma = (++count % 3) == 0;
        const kv::Value value(v);
        ASSERT_EQ(kv::NORMNUM(value, length, trim, comma), normNum(n, length, trim, comma))
            << std::hexfloat << v << " length " << length << " trim " << trim << " comma " << comma;
        ASSERT_EQ(kv::NORMNUMZERO(value, length, trim, comma), normNumZero(n, length, trim, comma))
            << std::hexfloat << v << " length " << length << " trim " << trim << " comma " << comma;
        ASSERT_EQ(kv::NORMNUMBLANK(value, length, trim, comma), normNumBlank(n, length, trim, comma))
            << std::hexfloat << v << " length " << length << " trim " << trim << " comma " << comma;
        ASSERT_EQ(written(length, kv::NORMNUMInto, v, length, trim, comma), normNum(n, length, trim, comma))
            << std::hexfloat << v << " length " << length << " trim " << trim << " comma " << comma;
        ASSERT_EQ(written(length, kv::NORMNUMZEROInto, v, length, trim, comma), normNumZero(n, length, trim, comma))
            << std::hexfloat << v << " length " << length << " trim " << trim << " comma " << comma;
        ASSERT_EQ(written(length, kv::NORMNUMBLANKInto, v, length, trim, comma), normNumBlank(n, length, trim, comma))
            << std::hexfloat << v << " length " << length << " trim " << trim << " comma " << comma;
      }
  }
}

}  // namespace
