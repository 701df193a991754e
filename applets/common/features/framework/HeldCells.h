// The mechanism of a camera's cache, which holds the cached value of every
// user parameter of one camera process by family: each family's cells only
// where the applet's profile lists the family. The composition
// (families/CameraCache.h) assembles the families' cells into the
// `ProcessCache` and the `CameraState` the modules reach; the applet base
// only names them. Reaching the cells of a family the applet does not list
// is a programming error: it stops the process with a message, in every
// build.
#pragma once

#include <features/framework/Family.h>

#include <cstddef>
#include <memory>
#include <vector>

namespace kelo::features {

class ProcessCache;
struct CameraState;
struct BoardState;

// The family whose cells each cells struct is (the composition says).
template <typename Cells> inline constexpr FamilyId familyOfCells{};

// Stops the process: a module, a settings row or a test reached the cells of
// a family the applet does not list.
[[noreturn]] void reachedCellsOfUnlistedFamily(FamilyId family);

// A family's cells, held only where the applet lists the family. A copy
// copies the cells (a test keeps a camera's state to compare with).
template <typename Cells> class HeldCells {
  public:
    using Type = Cells;

    HeldCells() = default;
    HeldCells(const HeldCells& other) : cells(other.cells ? std::make_unique<Cells>(*other.cells) : nullptr) {}
    HeldCells& operator=(const HeldCells& other) {
        if (this != &other) {
            cells = other.cells ? std::make_unique<Cells>(*other.cells) : nullptr;
        }
        return *this;
    }
    HeldCells(HeldCells&&) noexcept = default;
    HeldCells& operator=(HeldCells&&) noexcept = default;
    ~HeldCells() = default;

    void hold() { cells = std::make_unique<Cells>(); }
    bool held() const { return cells != nullptr; }
    Cells& get() const {
        if (!cells) {
            reachedCellsOfUnlistedFamily(familyOfCells<Cells>);
        }
        return *cells;
    }

  private:
    std::unique_ptr<Cells> cells;
};

// A cell of a family by the pointer to its member (`&LineScanCells::FG_LINEPERIODE`).
template <typename> struct CellMember;
template <typename Value, typename Cells> struct CellMember<Value Cells::*> {
    using Type = Value;
    using Owner = Cells;
};
template <auto Field, typename Cache> auto& cachedCell(Cache& cache) {
    return cache.template cells<typename CellMember<decltype(Field)>::Owner>().*Field;
}

// The state the composition keeps for each camera and for the board: made
// by families/Composition.cpp, destroyed by the deleters in
// families/CameraCache.cpp.
struct DeleteCameraState {
    void operator()(CameraState* state) const;
};
struct DeleteBoardState {
    void operator()(BoardState* state) const;
};
using CameraStatePointer = std::unique_ptr<CameraState, DeleteCameraState>;
using BoardStatePointer = std::unique_ptr<BoardState, DeleteBoardState>;

// The applet's cameras' states, camera i at index i.
class CameraStates {
  public:
    explicit CameraStates(std::vector<CameraStatePointer> states) : states(std::move(states)) {}
    size_t size() const { return states.size(); }
    CameraState& operator[](size_t camera) { return *states[camera]; }
    const CameraState& operator[](size_t camera) const { return *states[camera]; }
    CameraState& at(size_t camera) { return *states.at(camera); }

  private:
    std::vector<CameraStatePointer> states;
};

} // namespace kelo::features
