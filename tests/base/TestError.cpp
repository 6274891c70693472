/*
 * Checks how Error builds its message: the code comes first, the remaining parts are turned into
 * text and joined in order, and a trailing element pointer is kept apart from the text. Each test
 * builds its own errors and reads their public members back, so the tests share no state and may
 * run in any order.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "base/Error.h"

using namespace talu;

namespace talu {
// A complete type is needed because one test creates an element; only its address matters, so it
// has no members.
template <class T>
class Element {};
}  // namespace talu

TEST(Error, TextOnlyMessage) {
  const Error<std::string> e(ErrorCodeData, "Error en datos: El título se debe escribir en la misma línea que TÍTULO");
  EXPECT_EQ(e.code, 3);
  EXPECT_EQ(e.message, "Error en datos: El título se debe escribir en la misma línea que TÍTULO");
  EXPECT_EQ(e.element, nullptr);
}

TEST(Error, PartsAreJoinedWithNothingAdded) {
  EXPECT_EQ(Error<std::string>(3, "Error en datos: Línea [", 12, "] con punto inexistente [", 7, "]").message,
            "Error en datos: Línea [12] con punto inexistente [7]");
  EXPECT_EQ(Error<std::string>(3, "Error en datos: Área círculo [", 3, "] con radio no positivo [", -0.25, "]").message,
            "Error en datos: Área círculo [3] con radio no positivo [-0.25]");
  const std::string name = "alfa";
  EXPECT_EQ(Error<std::string>(3, name, " [", -1, "]").message, "alfa [-1]");
}

// With six significant digits, %g changes to an exponent once that reaches 6 or falls below -4, so
// 100000 stays plain while 1234567 and 0.00001 do not.
TEST(Error, DoublesAreWrittenAsGWithSixDigitsEachAlone) {
  struct Case {
    double value;
    const char* text;
  };
  for (const Case& c : {Case{2.0, "2"}, Case{1234567.0, "1.23457e+06"}, Case{0.00001, "1e-05"},
                        Case{2.0 / 3.0, "0.666667"}, Case{0.5, "0.5"}, Case{100000.0, "100000"}})
    EXPECT_EQ(Error<std::string>(3, c.value).message, c.text);
  EXPECT_EQ(Error<std::string>(3, 1.0 / 3.0, " ", 12345678.9).message, "0.333333 1.23457e+07");
}

TEST(Error, WideIntegersAreWrittenInFull) {
  EXPECT_EQ(Error<std::string>(4, std::uint64_t{5000000000}).message, "5000000000");
  EXPECT_EQ(Error<std::string>(3, -1).message, "-1");
}

// The pointer adds nothing after the closing bracket. A copied error points to the same element,
// which is not duplicated.
TEST(Error, ElementAsLastPartIsStoredNotWritten) {
  Element<double> element;
  const Error<std::string> e(3, "Error en datos: Elemento con demasiada distorsión en área [", 4, "]", &element);
  EXPECT_EQ(e.message, "Error en datos: Elemento con demasiada distorsión en área [4]");
  EXPECT_EQ(e.element, &element);
  const Error<std::string> copy = e;
  EXPECT_EQ(copy.code, 3);
  EXPECT_EQ(copy.message, e.message);
  EXPECT_EQ(copy.element, &element);
}

TEST(Error, MayCarryAnEmptyMessage) {
  const Error<std::string> e(3);
  EXPECT_TRUE(e.message.empty());
  EXPECT_EQ(e.code, 3);
}

TEST(Error, InterruptionByTheUser) {
  try {
    throw Error<std::string>(ErrorCodeInterrupted, "Proceso interrumpido por el usuario");
  } catch (const Error<std::string>& e) {
    EXPECT_EQ(e.code, 1);
    EXPECT_EQ(e.message, "Proceso interrumpido por el usuario");
  }
}
