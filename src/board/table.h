// Range-checked tables and 16-bit arithmetic: the two habits every global of
// the engine relies on.
#pragma once

#include <cstdint>
#include <source_location>

// Reports an index outside a table's declared range, naming the routine that
// made the access, and ends the program with exit status 6.
[[noreturn, gnu::cold]] void RANGEERROR(long AINDEX, long ALOW, long AHIGH, std::source_location AWHERE);

// A fixed-size table indexed LOW..HIGH. Every access is checked, in every
// build; the test is one compare on the hot path, and the call site's
// location, passed by value so that nothing is stored for it, is only read
// when it fails. A loop over a run of entries checks the run's two ends once
// (RUN) and then reads the plain array. Compiling with
// PELVORN_UNCHECKED_TABLES drops the tests; only the bench comparison does so.
template <typename T, int LOW, int HIGH>
struct CHECKEDTABLE {
    static_assert(LOW <= HIGH);
    T ENTRY[HIGH - LOW + 1];

    static constexpr int FIRST = LOW;
    static constexpr int LAST = HIGH;

    T& operator()(int AINDEX, std::source_location AWHERE = std::source_location::current()) {
        CHECK(AINDEX, AWHERE);
        return ENTRY[AINDEX - LOW];
    }
    const T& operator()(int AINDEX, std::source_location AWHERE = std::source_location::current()) const {
        CHECK(AINDEX, AWHERE);
        return ENTRY[AINDEX - LOW];
    }

    // The entries AFIRST..ALAST as a plain array, both ends checked; an empty
    // run (ALAST < AFIRST) checks nothing and must not be read.
    T* RUN(int AFIRST, int ALAST, std::source_location AWHERE = std::source_location::current()) {
        if (AFIRST <= ALAST) {
            CHECK(AFIRST, AWHERE);
            CHECK(ALAST, AWHERE);
        }
        return ENTRY + (AFIRST - LOW);
    }
    const T* RUN(int AFIRST, int ALAST, std::source_location AWHERE = std::source_location::current()) const {
        if (AFIRST <= ALAST) {
            CHECK(AFIRST, AWHERE);
            CHECK(ALAST, AWHERE);
        }
        return ENTRY + (AFIRST - LOW);
    }

private:
    static void CHECK([[maybe_unused]] int AINDEX, [[maybe_unused]] std::source_location AWHERE) {
#ifndef PELVORN_UNCHECKED_TABLES
        if (static_cast<unsigned>(AINDEX - LOW) > static_cast<unsigned>(HIGH - LOW)) [[unlikely]]
            RANGEERROR(AINDEX, LOW, HIGH, AWHERE);
#endif
    }
};

// The engine counts in signed 16 bits with wrap-around. Arithmetic happens in
// int and comes back to 16 bits here, which is defined (modular) behaviour.
constexpr std::int16_t WRAP16(int AVALUE) { return static_cast<std::int16_t>(AVALUE); }
