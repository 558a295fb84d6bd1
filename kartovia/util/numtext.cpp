#include "kartovia/util/numtext.h"

#include <algorithm>
#include <cmath>

#include "platform/runtime/numbers.h"

namespace kv {
namespace {

using platform::Str;
using platform::Val;

double toNumber(const Value& v) {
    if (auto n = v.number()) return *n;
    if (const std::string* t = v.textPtr()) {
        std::string s = *t;
        std::replace(s.begin(), s.end(), ',', '.');
        return Val(s);
    }
    return 0.0;
}

std::string ltrim(std::string s) {
    s.erase(0, std::min(s.find_first_not_of(' '), s.size()));
    return s;
}

std::string asterisks(int n) { return std::string(static_cast<std::size_t>(std::max(n, 0)), '*'); }

std::string padLeft(const std::string& s, int width, char fill) {
    if (static_cast<int>(s.size()) >= width) return s;
    return std::string(static_cast<std::size_t>(width) - s.size(), fill) + s;
}

void applyComma(std::string& t, bool comma) {
    if (!comma) return;
    if (auto p = t.find('.'); p != std::string::npos) t[p] = ',';
}

// Steps 1 to 7 of normalising: the text before padding and the decimal comma.
std::string normalise(double v, int maxLength, bool trim) {
    if (maxLength < 1) return {};
    // Integer width n: the rounded integer part with its sign, at most 15.
    std::string whole = ltrim(Str(v, 15, 0)) + ".";
    int n = static_cast<int>(whole.find('.'));
    int d = std::max(0, std::min(8, 14 - n));
    std::string t = ltrim(Str(v, 15, d));
    if (trim && t.find('.') != std::string::npos && !t.empty() && t.back() == '0') {
        t.erase(t.find_last_not_of('0') + 1);
    }
    if (!t.empty() && t.back() == '.') {
        t += "0";
    } else if (t.find('.') == std::string::npos) {
        t += ".0";
    }
    const int L = maxLength;
    if (static_cast<int>(t.size()) > L) {
        if (t.size() >= 2 && t.compare(t.size() - 2, 2, ".0") == 0) {
            t.resize(t.size() - 2);
            if (static_cast<int>(t.size()) > L) t = asterisks(L);
        } else {
            int p = static_cast<int>(t.find('.')) + 1;  // 1-based position of the point
            if (L < p - 1) {
                t = asterisks(L);
            } else {
                // L = p - 1: the integer part exactly fills the length; write it rounded.
                t = Str(Val(t), L, std::max(0, L - p));
            }
        }
    }
    return t;
}

// Position of the point in the one-decimal rendering (0 when that is all asterisks).
int pointPosition(double v) {
    std::string r = ltrim(Str(v, 15, 1));
    auto p = r.find('.');
    return p == std::string::npos ? 0 : static_cast<int>(p) + 1;
}

std::string fixedWidth(double v, int L, int D) {
    // D is reduced so that integer part, point and decimals fit into L.
    int p = pointPosition(v);
    if (D > 0 && p + D > L) D = L - p;
    return Str(v, L, std::max(D, 0));
}

}  // namespace

std::string NORMNUM(const Value& value, std::optional<int> maxLength, std::optional<bool> trim,
                    std::optional<bool> comma) {
    std::string t = normalise(toNumber(value), maxLength.value_or(15), trim.value_or(false));
    applyComma(t, comma.value_or(false));
    return t;
}

std::string NORMNUMZERO(const Value& value, std::optional<int> maxLength,
                        std::optional<bool> trim, std::optional<bool> comma) {
    const int L = maxLength.value_or(15);
    std::string t = normalise(toNumber(value), L, trim.value_or(false));
    if (!t.empty() && t.front() == '-')
        t = "-" + padLeft(t.substr(1), L - 1, '0');
    else
        t = padLeft(t, L, '0');
    applyComma(t, comma.value_or(false));
    return t;
}

std::string NORMNUMBLANK(const Value& value, std::optional<int> maxLength,
                         std::optional<bool> trim, std::optional<bool> comma) {
    const int L = maxLength.value_or(15);
    std::string t = padLeft(normalise(toNumber(value), L, trim.value_or(false)), L, ' ');
    applyComma(t, comma.value_or(false));
    return t;
}

std::string FORMNUM(const Value& value, std::optional<int> width, std::optional<int> decimals,
                    std::optional<bool> comma) {
    const double v = toNumber(value);
    const int width0 = width.value_or(15);
    int L = width0;
    int D = decimals.value_or(2);
    const int p = pointPosition(v);
    if (D > 0) {
        if (p + D > L) D = L - p;
        L = p + D;
    } else {
        L = p - 1 + D;
    }
    std::string t = Str(v, L, std::max(D, 0));
    // The point position comes from a one-decimal rendering; rounding to fewer decimals can
    // carry into a new integer digit (9.5 with 0 decimals is "10"). Such a number still fits
    // the requested width and must not turn into asterisks.
    if (D >= 0 && !t.empty() && t.find_first_not_of('*') == std::string::npos) {
        std::string exact = platform::StrTrimmed(v, D);
        if (!exact.empty() && static_cast<int>(exact.size()) <= width0) t = exact;
    }
    if (comma.value_or(false) && D >= 1) applyComma(t, true);
    return t;
}

std::string FORMNUMZERO(const Value& value, std::optional<int> width,
                        std::optional<int> decimals, std::optional<bool> comma) {
    const int L = width.value_or(15);
    const int D0 = decimals.value_or(2);
    std::string t = fixedWidth(toNumber(value), L, D0);
    int D = D0;
    if (int p = pointPosition(toNumber(value)); D > 0 && p + D > L) D = L - p;
    if (auto m = t.find('-'); m != std::string::npos) {
        t[m] = ' ';
        t.erase(0, 1);
        std::replace(t.begin(), t.end(), ' ', '0');
        t.insert(t.begin(), '-');
    } else {
        std::replace(t.begin(), t.end(), ' ', '0');
    }
    if (comma.value_or(false) && D >= 1) applyComma(t, true);
    return t;
}

std::string FORMNUMBLANK(const Value& value, std::optional<int> width,
                         std::optional<int> decimals, std::optional<bool> comma) {
    const int L = width.value_or(15);
    int D = decimals.value_or(2);
    std::string t = fixedWidth(toNumber(value), L, D);
    if (int p = pointPosition(toNumber(value)); D > 0 && p + D > L) D = L - p;
    if (comma.value_or(false) && D >= 1) applyComma(t, true);
    return t;
}

double INTEG(double value) { return std::trunc(value); }

}  // namespace kv
