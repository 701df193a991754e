#include <kelo/applet/Rollback.h>

namespace kelo::applet {

[[gnu::tls_model("initial-exec")]] constinit thread_local Rollback* Rollback::innermost = nullptr;

void Rollback::keepDesignValue(kelo::core::FgQvWrapper& wrapper, int32_t id, uint32_t dma,
                               kelo::core::DesignValueRecord::Value previous, bool recorded) {
    if (holdsNumber(&wrapper, id, dma)) {
        return;
    }
    if (count < kInlineEntries) {
        // Filled where it stays, as save() fills a cell's.
        fillDesignEntry(inlineEntries[count++], wrapper, id, dma, previous, recorded);
        return;
    }
    Entry kept;
    fillDesignEntry(kept, wrapper, id, dma, previous, recorded);
    try {
        overflow.push_back(kept);
        ++count;
    } catch (...) {
        // The value is written already: with no room to keep its write back,
        // it goes back now (it is the newest change, so the order holds) and
        // the set fails.
        writeBack(kept.design);
        throw;
    }
}

// Field by field: an entry copied whole from one built on the stack would
// wait for the stores that built it.
void Rollback::fillDesignEntry(Entry& entry, kelo::core::FgQvWrapper& wrapper, int32_t id, uint32_t dma,
                               kelo::core::DesignValueRecord::Value previous, bool recorded) noexcept {
    entry.kind = Entry::Kind::DesignValue;
    entry.design.wrapper = &wrapper;
    entry.design.previous = previous;
    entry.design.id = id;
    entry.design.dma = dma;
    entry.design.recorded = recorded;
}

void Rollback::writeBack(const DesignValueEntry& design) noexcept {
    try {
        if (design.wrapper->sdkSetParameterWithType(design.id, &design.previous.bytes, design.dma,
                                                    design.previous.valueType) == 0 &&
            !design.recorded) {
            design.wrapper->designValues().forget(design.id, design.dma);
        }
    } catch (...) {
        // The SDK's entry throws nothing; a write back has no one to report
        // to.
    }
}

void Rollback::discard(Entry& entry) noexcept {
    if (entry.kind == Entry::Kind::Cell) {
        entry.cell.act(entry.cell, Action::Discard);
    }
}

bool Rollback::holdsNumber(const kelo::core::FgQvWrapper* wrapper, int32_t id, uint32_t dma) const noexcept {
    for (size_t index = 0; index < count; ++index) {
        const Entry& entry = at(index);
        if (entry.kind == Entry::Kind::DesignValue && entry.design.isNumberAt(wrapper, id, dma)) {
            return true;
        }
    }
    return false;
}

bool Rollback::enclosingFrameHolds(const DesignValueEntry& design) const noexcept {
    for (const Rollback* frame = outer; frame != nullptr; frame = frame->outer) {
        if (frame->holdsNumberOf(design)) {
            return true;
        }
    }
    return false;
}

// Hands every entry, oldest first, to the frame this one was opened in; a
// number the outer frame writes back already stays with the outer frame's
// older entry. An entry the outer frame has no room for is dropped (it can
// no longer be restored, as with a push that fails).
void Rollback::adoptInto(Rollback& target) noexcept {
    size_t moved = 0;
    try {
        for (; moved < count; ++moved) {
            const Entry& entry = at(moved);
            if (entry.kind == Entry::Kind::DesignValue && target.holdsNumberOf(entry.design)) {
                continue;
            }
            target.push(entry);
        }
    } catch (...) {
        ++moved; // push dropped that one already
    }
    for (size_t index = count; index > moved; --index) {
        discard(at(index - 1));
    }
    target.holdsCopies = target.holdsCopies || holdsCopies;
    count = 0;
    overflow.clear();
    holdsCopies = false;
}

void Rollback::finish(Action action) noexcept {
    for (size_t index = count; index > 0; --index) {
        Entry& entry = at(index - 1);
        if (entry.kind == Entry::Kind::Cell) {
            entry.cell.act(entry.cell, action);
        } else if (action == Action::Restore && !(failurePassedOn && enclosingFrameHolds(entry.design))) {
            writeBack(entry.design);
        }
    }
    count = 0;
}

Rollback::Entry& Rollback::addOverflowEntry() {
    overflow.emplace_back();
    ++count;
    return overflow.back();
}

void Rollback::push(const Entry& entry) {
    if (count < kInlineEntries) {
        inlineEntries[count++] = entry;
        return;
    }
    try {
        overflow.push_back(entry);
    } catch (...) {
        Entry dropped = entry;
        discard(dropped);
        throw;
    }
    ++count;
}

} // namespace kelo::applet
