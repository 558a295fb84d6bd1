#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <iterator>
#include <random>

#include "kartovia/filerun/number_scan.h"

namespace kv::filerun {
namespace {

TEST(FileRunNumberScan, TokenValues) {
  const struct {
    const char* token;
    double value;
  } cases[] = {
      {"12.5", 12.5},      {"  -3", -3.0},   {"+7", 7.0},         {".5", 0.5},   {"5.", 5.0},
      {"-.25", -0.25},     {"", 0.0},        {"+", 0.0},          {".", 0.0},    {"-", 0.0},
      {"12.5.3", 12.5},    {"3e5", 3.0},     {"1,5", 1.0},        {"007", 7.0},  {"3500000.123", 3500000.123},
      {"5601234.5678", 5601234.5678},        {"-0", 0.0},
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(tokenValue(c.token), c.value) << c.token;
}

TEST(FileRunNumberScan, TokenValuesAreCorrectlyRounded) {
  // Against the standard library's conversion, over digits of every length with and without a
  // point: the short path and the long one give the nearest double alike.
  std::mt19937_64 random(2612);
  for (int i = 0; i < 200000; ++i) {
    std::string token;
    const int digits = 1 + static_cast<int>(random() % 26);
    const int point = static_cast<int>(random() % (digits + 2)) - 1;
    for (int d = 0; d < digits; ++d) {
      if (d == point) token += '.';
      token += static_cast<char>('0' + random() % 10);
    }
    double expected = 0;
    std::from_chars(token.data(), token.data() + token.size(), expected, std::chars_format::fixed);
    ASSERT_EQ(tokenValue(token), expected) << token;
    ASSERT_EQ(tokenValue("-" + token), -expected) << token;
  }
}

TEST(FileRunNumberScan, TokenValuesEndAtTheFirstOtherCharacter) {
  // Digit runs of every length, read eight at a time where eight lie ahead, end at whatever
  // follows them: the value is that of the token alone, and of the token read digit by digit
  // from the right.
  std::mt19937_64 random(77);
  const char* const behind[] = {"", "x", " 12345678", "abcdefghijkl", ";5", ",12345678", "-1", "+", "\r\n", "e5"};
  for (int i = 0; i < 100000; ++i) {
    std::string token;
    const int digits = 1 + static_cast<int>(random() % 30);
    const int point = static_cast<int>(random() % (digits + 2)) - 1;
    for (int d = 0; d < digits; ++d) {
      if (d == point) token += '.';
      token += static_cast<char>('0' + random() % 10);
    }
    if (point == digits) token += '.';
    if (random() % 2) token.insert(0, "-");
    const double expected = tokenValue(token);
    const std::string text = token + behind[random() % std::size(behind)];
    ASSERT_EQ(tokenValue(text), expected) << text;
    ASSERT_EQ(tokenValue("  " + text), expected) << text;
    const std::optional<double> whole = wholeNumber(" " + token + " ");
    ASSERT_TRUE(whole.has_value()) << token;
    ASSERT_EQ(*whole, expected) << token;
    TokenValue fromRight;
    for (std::size_t k = token.size(); k-- > 0;) {
      if (isDigit(token[k]))
        fromRight.digitFromRight(token[k]);
      else if (token[k] == '.')
        fromRight.point();
      else
        fromRight.sign(token[k]);
    }
    ASSERT_EQ(fromRight.valueFromRight(token), expected) << token;
  }
  EXPECT_FALSE(wholeNumber("12x"));
  EXPECT_FALSE(wholeNumber("1.2.3"));
  EXPECT_FALSE(wholeNumber("+"));
  EXPECT_FALSE(wholeNumber(" - 5"));
  EXPECT_EQ(wholeNumber(" -.5 "), -0.5);
  EXPECT_TRUE(std::signbit(*wholeNumber("-0")));
}

TEST(FileRunNumberScan, AStopInsideANumber) {
  const struct {
    const char* text;
    std::ptrdiff_t stop;
    int step;
    bool inside;
  } cases[] = {
      {"12.5.3", 4, +1, true},  // a second point before a digit
      {"12,5", 2, +1, true},    // a comma before a digit
      {"+-5", 1, +1, true},     // a second sign before a digit
      {"12-", 2, +1, false},    // a sign at the end
      {"12 5", 2, +1, false},   // a blank
      {"12m", 2, +1, false},    // a letter (a unit)
      {"12", 2, +1, false},     // the end
      {"1.2.3", 1, -1, true},   // leftwards: a point with a digit before it
      {"P12", 0, -1, false},    // leftwards: a letter (a point name)
      {"5-3", 0, -1, true},     // leftwards: a digit before a taken sign
      {"x,5", 1, -1, false},    // a comma without a digit beyond it
      {"12", -1, -1, false},    // the start
  };
  for (const auto& c : cases) EXPECT_EQ(stopsInsideNumber(c.text, c.stop, c.step), c.inside) << c.text << " " << c.stop;
}

TEST(FileRunNumberScan, BlankLines) {
  EXPECT_TRUE(isBlankLine(""));
  EXPECT_TRUE(isBlankLine(" \t\r\n "));
  EXPECT_FALSE(isBlankLine(" x "));
  EXPECT_EQ(trimBlanks("  a b  "), "a b");
  EXPECT_EQ(trimBlanks("   "), "");
}

}  // namespace
}  // namespace kv::filerun
