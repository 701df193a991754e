/* The public headers compile as C. */
#include "kelo/fg_applet.h"
#include "kelo/platform/imgsdk5.h"
#include "kelo/platform/kelo_hw.h"
#include "kelo/platform/pkgrt.h"

/* These checks repeat under a C compiler the 128-byte size and the offset 80 of next that the C++
   test checks. */
_Static_assert(sizeof(ParameterInfoNode) == 128, "ParameterInfoNode is 128 bytes");
_Static_assert(offsetof(ParameterInfoNode, next) == 80, "layout");
int kelo_header_c_check(void) { return (int)sizeof(FieldAccess); }
