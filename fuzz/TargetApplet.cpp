// The applet of one fuzz_<target>_<Applet> executable, compiled with its
// name for each (declared in FuzzSupport.h, whose includes this leaves out).
#ifndef KELO_FUZZ_APPLET_NAME
#error "TargetApplet.cpp is compiled with the name of the applet of its target"
#endif

namespace kelo::fuzz {

extern const char* const kTargetApplet;
const char* const kTargetApplet = KELO_FUZZ_APPLET_NAME;

} // namespace kelo::fuzz
