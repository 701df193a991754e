// The accessor keys and the name table of an applet's QV list, included
// inside the applet's namespace: Qv, qvNames and QvAccess. The list is the
// applet's "QvParameters.def" (found on its include path); an applet with a
// list of another name defines KELO_QV_LIST to it first.
// No include guard: each applet includes it once, for its own list.

#ifndef KELO_QV_LIST
#define KELO_QV_LIST "QvParameters.def"
#endif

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

#undef KELO_QV_LIST
