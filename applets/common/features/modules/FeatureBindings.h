// An applet's cameras bound to the shared trigger, lookup-table and debug
// modules: the QV ids of the camera's roles, references into its cache and
// the profile of this applet. A binding lives for one handler call.
#pragma once

#include <features/framework/Applet.h>

#include <features/areatrigger/AreaTrigger.h>
#include <features/debug/DebugInject.h>
#include <features/lut/LookupTable.h>

namespace kelo::features {

class TriggerBinding {
  public:
    TriggerBinding(AreaApplet& applet, int32_t camera);
    TriggerBinding(const TriggerBinding&) = delete;
    TriggerBinding& operator=(const TriggerBinding&) = delete;

    kelo::features::AreaTrigger& operator*() { return trigger; }
    kelo::features::AreaTrigger* operator->() { return &trigger; }

  private:
    kelo::features::AreaTriggerCamera camera;
    kelo::features::TriggerQvIds ids;
    kelo::features::AreaTriggerCache cache;
    kelo::features::AreaTrigger trigger;
};

class LookupTableBinding {
  public:
    LookupTableBinding(AreaApplet& applet, int32_t camera);
    LookupTableBinding(const LookupTableBinding&) = delete;
    LookupTableBinding& operator=(const LookupTableBinding&) = delete;

    kelo::features::LookupTable* operator->() { return &table; }

  private:
    std::array<int32_t, kMaxLutBankIds> bankIds;
    kelo::features::LookupTableCache cache;
    kelo::features::LookupTable table;
};

class DebugBinding {
  public:
    DebugBinding(AreaApplet& applet, int32_t camera);
    DebugBinding(const DebugBinding&) = delete;
    DebugBinding& operator=(const DebugBinding&) = delete;

    kelo::features::DebugInject* operator->() { return &debug; }

  private:
    kelo::features::DebugInjectCache cache;
    kelo::features::DebugInject debug;
};

} // namespace kelo::features
