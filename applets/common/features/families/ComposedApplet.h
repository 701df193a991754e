// The applet base composed with the families it is built of: what a family's module,
// an applet and a test include to reach a camera's cells, the roles and the
// profile (framework/Applet.h alone only names them).
#pragma once

#include <features/families/AppletProfile.h>
#include <features/families/CameraCache.h>
#include <features/families/CameraRoles.h>
#include <features/families/Families.h>
#include <features/framework/Applet.h>
