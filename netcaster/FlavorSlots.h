// Maps the encoder's flavor names onto the ten format slots the caller
// chooses from, and the table of slot to flavor index that DoInit builds.
#pragma once
#include <array>
#include <cstdint>

namespace netcast {

constexpr int kNoSlot = -1;
constexpr int kSlotCount = 10;

// The slot a flavor name (its 10-character tag already skipped) maps to,
// or kNoSlot. Case-sensitive.
int SlotOfFlavorName(const char* name);

class SlotTable
{
public:
    // The entry of a slot no flavor took.
    static constexpr uint32_t kEmpty = 0xFFFFFFFFu;

    SlotTable() { m_entries.fill(kEmpty); }

    // Gives the slot of `name` (if any) this flavor index; a later flavor of
    // the same slot replaces an earlier one.
    void Assign(const char* name, uint16_t flavorIndex);

    // The flavor index of a slot, or kEmpty (also for a slot out of range).
    uint32_t At(int32_t slot) const;

private:
    std::array<uint32_t, kSlotCount> m_entries;
};

} // namespace netcast
