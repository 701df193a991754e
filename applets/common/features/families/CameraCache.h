// The cached value of every user parameter of one camera process, held by
// family (the mechanism is framework/HeldCells.h): the image path's cells
// (every design has that family), the cells two families share, and the cells
// of each other family only where the applet's profile lists it. A module
// reaches its family's cells through the family's accessor
// (`cache.lineScan().FG_LINEPERIODE`), a settings row names its cell the same
// way (`c.lineScan().FG_LINEPERIODE`), and a handler template takes a pointer
// to the member of the family's cells (`&LineScanCells::FG_LINEPERIODE`).
// Reaching the cells of a family the applet does not list is a programming
// error: it stops the process with a message, in every build.
//
// A cell that the applet's settings rows give a default starts with that
// default (Applet::runStartupSteps); where every applet that has the
// parameter has such a row, the cell reads 0 here and that value is never
// seen. The other values are the ones the getters report until a setter
// changes them.
#pragma once

#include <features/areatrigger/AreaTriggerCells.h>
#include <features/debug/DebugCells.h>
#include <features/families/Families.h>
#include <features/framework/HeldCells.h>
#include <features/gray8/Gray8TriggerCells.h>
#include <features/imagepath/ImagePathCells.h>
#include <features/linescan/LineScanCells.h>
#include <features/lut/LookupTableCells.h>
#include <features/simulator/CameraSimulatorCells.h>
#include <features/whitebalance/WhiteBalanceCells.h>

#include <kelo/applet/DesignDescription.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

namespace kelo::features {

// The cells two families share: the software trigger's count, kept by
// whichever trigger the design has (area or line scan).
struct CommonCells {
    int32_t FG_SENDSOFTWARETRIGGER = 1;
};

// The family whose cells each cells struct is.
template <> inline constexpr FamilyId familyOfCells<ImagePathCells> = FamilyId::ImagePath;
template <> inline constexpr FamilyId familyOfCells<CameraSimulatorCells> = FamilyId::CameraSimulator;
template <> inline constexpr FamilyId familyOfCells<DebugCells> = FamilyId::Debug;
template <> inline constexpr FamilyId familyOfCells<LookupTableCells> = FamilyId::LookupTable;
template <> inline constexpr FamilyId familyOfCells<WhiteBalanceCells> = FamilyId::WhiteBalance;
template <> inline constexpr FamilyId familyOfCells<AreaTriggerCells> = FamilyId::AreaTrigger;
template <> inline constexpr FamilyId familyOfCells<LineScanCells> = FamilyId::LineScan;
template <> inline constexpr FamilyId familyOfCells<Gray8TriggerCells> = FamilyId::Gray8Trigger;

class ProcessCache : public CommonCells {
  public:
    // Holds the cells of the families listed, and the image path's.
    explicit ProcessCache(std::span<const Family* const> families);
    explicit ProcessCache(std::initializer_list<FamilyId> families);

    bool holds(FamilyId family) const;

    // ---- each family's cells
    ImagePathCells& imagePath() { return imagePathCells; }
    const ImagePathCells& imagePath() const { return imagePathCells; }
    CameraSimulatorCells& cameraSimulator() { return cells<CameraSimulatorCells>(); }
    const CameraSimulatorCells& cameraSimulator() const { return cells<CameraSimulatorCells>(); }
    DebugCells& debug() { return cells<DebugCells>(); }
    const DebugCells& debug() const { return cells<DebugCells>(); }
    LookupTableCells& lookupTable() { return cells<LookupTableCells>(); }
    const LookupTableCells& lookupTable() const { return cells<LookupTableCells>(); }
    WhiteBalanceCells& whiteBalance() { return cells<WhiteBalanceCells>(); }
    const WhiteBalanceCells& whiteBalance() const { return cells<WhiteBalanceCells>(); }
    AreaTriggerCells& areaTrigger() { return cells<AreaTriggerCells>(); }
    const AreaTriggerCells& areaTrigger() const { return cells<AreaTriggerCells>(); }
    LineScanCells& lineScan() { return cells<LineScanCells>(); }
    const LineScanCells& lineScan() const { return cells<LineScanCells>(); }
    Gray8TriggerCells& gray8Trigger() { return cells<Gray8TriggerCells>(); }
    const Gray8TriggerCells& gray8Trigger() const { return cells<Gray8TriggerCells>(); }

    // The cells of the struct given, for a pointer to one of its members.
    template <typename Cells> Cells& cells() {
        return const_cast<Cells&>(static_cast<const ProcessCache&>(*this).cells<Cells>());
    }
    template <typename Cells> const Cells& cells() const {
        if constexpr (std::is_same_v<Cells, CommonCells>) {
            return *this;
        } else if constexpr (std::is_same_v<Cells, ImagePathCells>) {
            return imagePathCells;
        } else {
            return std::get<HeldCells<Cells>>(held).get();
        }
    }

    // Calls `visit` with each cells struct the cache holds: the shared ones,
    // the image path's, then each listed family's in the order of FamilyId.
    template <typename Visit> void forEachHeld(Visit&& visit) const {
        visit(static_cast<const CommonCells&>(*this));
        visit(imagePathCells);
        std::apply(
            [&](const auto&... family) { ((family.held() ? static_cast<void>(visit(family.get())) : void()), ...); },
            held);
    }

  private:
    void hold(FamilyId family);

    ImagePathCells imagePathCells;
    std::tuple<HeldCells<CameraSimulatorCells>, HeldCells<DebugCells>, HeldCells<LookupTableCells>,
               HeldCells<WhiteBalanceCells>, HeldCells<AreaTriggerCells>, HeldCells<LineScanCells>,
               HeldCells<Gray8TriggerCells>>
        held;
};

// Everything the applet keeps for one camera process.
struct CameraState {
    // The cells of the families listed; the lookup tables, where the family
    // is listed, hold `lutEntries` entries per colour.
    CameraState(std::span<const Family* const> families, size_t lutEntries);

    ProcessCache cache;
    kelo::applet::DesignDescription design;
};

// What the listed families keep for the whole board.
struct BoardState {
    // Source code of the digital outputs GPO 0 to 7, shared by every port
    // (the area trigger's).
    std::array<int32_t, kGpoCount> triggerOutputSources{};
    // The routes in force in a line-scan design's shared trigger I/O block,
    // whichever port set them last.
    TriggerIoRoutes triggerIo{};
};

} // namespace kelo::features
