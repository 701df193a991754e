// Every family's tree row groups, for an applet's tree (NodeTable.h builds
// the rows; each group sits with its family).
#pragma once

#include <features/areatrigger/AreaTriggerNodes.h>
#include <features/debug/DebugNodes.h>
#include <features/framework/NodeTable.h>
#include <features/gray8/Gray8Nodes.h>
#include <features/imagepath/ImagePathNodes.h>
#include <features/linescan/LineScanNodes.h>
#include <features/lut/LookupTableNodes.h>
#include <features/simulator/CameraSimulatorNodes.h>
#include <features/whitebalance/WhiteBalanceNodes.h>
