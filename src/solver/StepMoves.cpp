/*
 * Lists, for each one-cell step of each vehicle, the vehicles that step concerns: itself, its
 * nearest neighbours on the line and those crossing at a changed cell. The start key, cell masks
 * and highest positions must be filled in before Finish runs.
 */
#include "solver/StepMoves.h"

void StepMoves::Finish()
{
    // For every cell, the vehicles of each orientation whose line holds it.
    std::array<std::array<std::uint32_t, GRID_SIZE * GRID_SIZE>, 2> onLine{};
    for (int v = 0; v < m_Count; ++v)
    {
        std::uint64_t line = 0;
        for (int p = 0; p <= m_MaxPos[v]; ++p)
            line |= m_CellsAt[v][p];
        for (; line != 0; line &= line - 1)
            onLine[m_Horizontal[v]][std::countr_zero(line)] |= 1u << v;
    }
    for (int v = 0; v < m_Count; ++v)
    {
        // Vehicles of one line keep their order along it.
        const int here = Pos(m_StartKey, v);
        // The nearest vehicles on either side at the start stay nearest, so one pair serves every
        // q; -1 means none.
        int before = -1;
        int after = -1;
        for (std::uint32_t same = onLine[m_Horizontal[v]][std::countr_zero(m_CellsAt[v][0])] & ~(1u << v);
             same != 0; same &= same - 1)
        {
            const int t = std::countr_zero(same);
            const int there = Pos(m_StartKey, t);
            if (there < here && (before < 0 || there > Pos(m_StartKey, before)))
                before = t;
            if (there > here && (after < 0 || there < Pos(m_StartKey, after)))
                after = t;
        }
        for (int q = 0; q < m_MaxPos[v]; ++q)
        {
            Concerned& c = m_Concerned[v][q];
            auto add = [&c](int t) { c.vehicles[c.count++] = static_cast<std::uint8_t>(t); };
            add(v);
            if (before >= 0)
                add(before);
            if (after >= 0)
                add(after);
            // Cells covered both before and after cancel out. Length 2 going from columns 1-2 to
            // 2-3 leaves 1 and 3, the lowest and highest set bits, whichever way the step goes.
            const std::uint64_t changed = m_CellsAt[v][q] ^ m_CellsAt[v][q + 1];
            const auto& crossing = onLine[!m_Horizontal[v]];
            for (std::uint32_t t =
                     crossing[std::countr_zero(changed)] | crossing[63 - std::countl_zero(changed)];
                 t != 0; t &= t - 1)
                add(std::countr_zero(t));
        }
    }
}
