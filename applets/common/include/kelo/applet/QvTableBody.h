// The accessor keys and the name table of an applet's QV list, included
// inside the applet's namespace after `#define KELO_QV_LIST "<list>.def"`
// (found on the applet's include path): Qv, qvNames and QvAccess.
// No include guard: each applet includes it once, for its own list.

enum class Qv : uint16_t {
#define KELO_QV(name, direction) name,
#include KELO_QV_LIST
#undef KELO_QV
};

inline constexpr kelo::applet::QvName qvNames[] = {
#define KELO_QV(name, direction) {"Device1_" #name, kelo::applet::QvDirection::direction},
#include KELO_QV_LIST
#undef KELO_QV
};

using QvAccess = kelo::applet::QvAccessor<Qv>;
