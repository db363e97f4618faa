// The browser build's standard-library additions (web/compat), run in node:
// floating-point to_chars and from_chars must give the standard's results,
// as libstdc++ gives them on the desktop (saves and reports write numbers
// with them), and coroutines must run under their standard names.
#include <charconv>
#include <cmath>
#include <coroutine>
#include <cstdio>
#include <limits>
#include <string>
#include <system_error>

namespace {

// Runs each conversion against tables of expected text or values, then steps a small coroutine by
// hand. Every check goes through Expect, which counts failures in one shared total, so a mismatch
// never stops the run and the exit status is settled at the very end. Formatting checks go through
// ToChars, and its output is fed back to from_chars to prove the round trip.
int failures = 0;

void Expect(bool ok, const std::string& what) {
    if (!ok) ++failures;
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what.c_str());
}

// With no extra arguments this picks the plain overload, which chooses the shorter notation
// itself; a chars_format, with or without a precision, picks the others. An error becomes a text
// that matches no expected value, so it shows up as a failed check.
template <class F, class... Format>
std::string ToChars(F value, Format... format) {
    char buf[512];
    // to_chars writes no terminating zero, so the string must be cut at r.ptr.
    const auto r = std::to_chars(buf, buf + sizeof buf, value, format...);
    return r.ec == std::errc() ? std::string(buf, r.ptr) : "<error>";
}

// Has no destructor: whoever holds the handle must destroy the coroutine frame.
struct Generator {
    struct promise_type {
        int value = 0;
        Generator get_return_object() { return {std::coroutine_handle<promise_type>::from_promise(*this)}; }
        // The body does not start until the first resume, so no value can be read before then.
        std::suspend_always initial_suspend() { return {}; }
        // Stopping here keeps the frame alive after the body ends; without it the frame would free
        // itself and done() could not be asked.
        std::suspend_always final_suspend() noexcept { return {}; }
        // Parks the value in the promise, where the consumer reads it between two resumes.
        std::suspend_always yield_value(int v) {
            value = v;
            return {};
        }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};

Generator Count(int n) {
    for (int i = 1; i <= n; ++i) co_yield i;
}

}  // namespace

int main() {
    const double inf = std::numeric_limits<double>::infinity();
    // value, shortest, shortest scientific, shortest fixed
    const struct {
        double value;
        // A null fixed text skips that check, for the extremes that would need hundreds of digits.
        const char *shortest, *scientific, *fixed;
    } doubles[] = {
        {0, "0", "0e+00", "0"},
        {-0.0, "-0", "-0e+00", "-0"},
        {0.1, "0.1", "1e-01", "0.1"},
        {0.0001, "1e-04", "1e-04", "0.0001"},
        {1e-05, "1e-05", "1e-05", "0.00001"},
        {123456789, "123456789", "1.23456789e+08", "123456789"},
        {1e20, "1e+20", "1e+20", "100000000000000000000"},
        {1234.5, "1234.5", "1.2345e+03", "1234.5"},
        {100, "100", "1e+02", "100"},
        {2.0 / 3, "0.6666666666666666", "6.666666666666666e-01", "0.6666666666666666"},
        {123456789012345678.0, "123456789012345680", "1.2345678901234568e+17", "123456789012345680"},
        {999999999999999.9, "999999999999999.9", "9.999999999999999e+14", "999999999999999.9"},
        {1.7976931348623157e308, "1.7976931348623157e+308", "1.7976931348623157e+308", nullptr},
        {5e-324, "5e-324", "5e-324", nullptr},
        {1.2e-06, "1.2e-06", "1.2e-06", "0.0000012"},
        {42e6, "4.2e+07", "4.2e+07", "42000000"},
        {inf, "inf", "inf", "inf"},
        {-inf, "-inf", "-inf", "-inf"},
    };
    // The plain form takes whichever notation is shorter: 42e6 gives "4.2e+07" (7 characters) over
    // "42000000" (8), while 1234.5 stays fixed.
    for (const auto& c : doubles) {
        const std::string name = std::string("to_chars(") + c.shortest + ")";
        Expect(ToChars(c.value) == c.shortest, name + " -> " + ToChars(c.value));
        Expect(ToChars(c.value, std::chars_format::scientific) == c.scientific,
               name + " scientific -> " + ToChars(c.value, std::chars_format::scientific));
        if (c.fixed)
            Expect(ToChars(c.value, std::chars_format::fixed) == c.fixed,
                   name + " fixed -> " + ToChars(c.value, std::chars_format::fixed));
        // Whatever the notation, the text reads back to the same value.
        double back = 0;
        const std::string text = ToChars(c.value);
        std::from_chars(text.data(), text.data() + text.size(), back);
        Expect(back == c.value || (std::isinf(back) && std::isinf(c.value)), name + " reads back");
    }
    // Floats need their own rows, as the shortest text depends on the type: 2/3 takes 7 digits as
    // a float but 16 as a double.
    const struct {
        float value;
        const char* shortest;
    } floats[] = {{123456789.0f, "123456792"},
                  {2.0f / 3, "0.6666667"},
                  {999999999999999.9f, "1e+15"},
                  {0.25f, "0.25"},
                  {1e-30f, "1e-30"}};
    for (const auto& c : floats)
        Expect(ToChars(c.value) == c.shortest,
               std::string("to_chars(float ") + c.shortest + ") -> " + ToChars(c.value));
    // Precision counts decimals in fixed but significant digits in general, so 2 and 3 both give
    // 3.14.
    Expect(ToChars(3.14159, std::chars_format::fixed, 2) == "3.14", "to_chars(3.14159, fixed, 2)");
    Expect(ToChars(3.14159, std::chars_format::general, 3) == "3.14", "to_chars(3.14159, general, 3)");

    // text, value read (or the untouched 7), characters used, error
    const struct {
        const char* text;
        double value;
        // Zero when nothing matches, but the whole number when it is out of range: "1e400" uses 5.
        int used;
        std::errc ec;
    } reads[] = {
        {"1.5", 1.5, 3, std::errc()},
        {"-2e3", -2000, 4, std::errc()},
        {"+1", 7, 0, std::errc::invalid_argument},
        {" 1", 7, 0, std::errc::invalid_argument},
        {"0x10", 0, 1, std::errc()},
        {"1e400", 7, 5, std::errc::result_out_of_range},
        {"1e-400", 7, 6, std::errc::result_out_of_range},
        {"abc", 7, 0, std::errc::invalid_argument},
        {".5", 0.5, 2, std::errc()},
        {"5.", 5, 2, std::errc()},
        {"1e", 1, 1, std::errc()},
        {"1e+", 1, 1, std::errc()},
        {"12abc", 12, 2, std::errc()},
        {"-", 7, 0, std::errc::invalid_argument},
        {"", 7, 0, std::errc::invalid_argument},
        {"inf", inf, 3, std::errc()},
    };
    for (const auto& c : reads) {
        // Reset for each row, so a failed read that touches the value is caught.
        double v = 7;
        const std::string t = c.text;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
        Expect(v == c.value && r.ptr - t.data() == c.used && r.ec == c.ec, "from_chars(\"" + t + "\")");
        float f = 7;
        const auto rf = std::from_chars(t.data(), t.data() + t.size(), f);
        Expect(f == static_cast<float>(c.value) && rf.ptr - t.data() == c.used && rf.ec == c.ec,
               "from_chars(\"" + t + "\") as float");
    }
    double nan = 0;
    const std::string minusNan = "-nan";
    std::from_chars(minusNan.data(), minusNan.data() + minusNan.size(), nan);
    // NaN equals nothing, itself included, so it is tested by class and sign bit.
    Expect(std::isnan(nan) && std::signbit(nan), "from_chars(\"-nan\") keeps the sign");
    double sci = 7;
    const std::string plain = "15";
    const auto rs =
        std::from_chars(plain.data(), plain.data() + plain.size(), sci, std::chars_format::scientific);
    Expect(rs.ec == std::errc::invalid_argument && sci == 7, "from_chars scientific wants an exponent");

    Generator g = Count(3);
    int sum = 0;
    // Each resume runs to the next co_yield. The fourth one ends the body, and done() stops the
    // loop before the last value is added twice: 1 + 2 + 3 = 6.
    for (g.handle.resume(); !g.handle.done(); g.handle.resume()) sum += g.handle.promise().value;
    g.handle.destroy();
    Expect(sum == 6, "a coroutine yields 1, 2, 3");

    std::printf("%d failed\n", failures);
    return failures == 0 ? 0 : 1;
}
