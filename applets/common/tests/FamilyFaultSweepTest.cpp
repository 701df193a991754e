// The fault sweep of one applet whose sweep is its family's: the applet is
// KELO_SWEEP_APPLET, its row in testing/harness/AppletSweeps.def.
#include <AreaAppletSweep.h>
#include <LineAppletSweep.h>
#include <kelo/testing/FaultSweep.h>

#include <cstdio>
#include <cstdlib>
#include <string_view>

#ifndef KELO_SWEEP_APPLET
#error "KELO_SWEEP_APPLET names the applet whose sweep this executable runs"
#endif

namespace {

// Two-level stringizing: the outer macro expands its argument before the inner one applies #, so
// KELO_SWEEP_NAME(KELO_SWEEP_APPLET) yields the applet's name as a string literal rather than the
// text "KELO_SWEEP_APPLET".
#define KELO_SWEEP_TEXT(x) #x
#define KELO_SWEEP_NAME(x) KELO_SWEEP_TEXT(x)
// Drops the outer parentheses a row puts around a list, so the list's commas do not split the
// row's macro arguments and the list is still spliced into the call as written.
#define KELO_UNPARENTHESISE(...) __VA_ARGS__

// Each row of AppletSweeps.def expands into an if that compares the name, and the first row that
// matches returns its sweep; a name no row matches prints itself and aborts, so the executable
// never runs without a sweep.
kelo::testing::AppletSweep sweepOf(std::string_view applet) {
    using kelo::features::test::areaAppletSweep;
    using kelo::features::test::lineAppletSweep;
// An area row takes the family's area sweep with the row's floors and LUT values, then sets both
// the DMAs and the ports from the same list.
#define KELO_AREA_SWEEP(name, dmaList, floors, lutValues)                                                              \
    if (applet == #name) {                                                                                             \
        kelo::testing::AppletSweep s = areaAppletSweep(#name, KELO_UNPARENTHESISE floors, lutValues);                  \
        s.dmas = KELO_UNPARENTHESISE dmaList;                                                                          \
        s.ports = KELO_UNPARENTHESISE dmaList;                                                                         \
        return s;                                                                                                      \
    }
// A line row hands its DMA list straight to lineAppletSweep.
#define KELO_LINE_SWEEP(name, dmaList, floors, lutValues)                                                              \
    if (applet == #name) {                                                                                             \
        return lineAppletSweep(#name, KELO_UNPARENTHESISE dmaList, KELO_UNPARENTHESISE floors, lutValues);             \
    }
#include <AppletSweeps.def>
#undef KELO_AREA_SWEEP
#undef KELO_LINE_SWEEP
    // The %.*s width is the view's size, because a string_view need not end in a null.
    std::fprintf(stderr, "no fault sweep row for %.*s\n", static_cast<int>(applet.size()), applet.data());
    std::abort();
}

const kelo::testing::AppletSweep& appletSweep() {
    // A function-local static is built on the first call only, so every later caller gets a
    // reference to the same sweep.
    static const kelo::testing::AppletSweep sweep = sweepOf(KELO_SWEEP_NAME(KELO_SWEEP_APPLET));
    return sweep;
}

} // namespace

// Registers the sweep under the applet's name, built through appletSweep() when the macro's code
// calls it.
KELO_FAULT_SWEEP(KELO_SWEEP_APPLET, appletSweep());
